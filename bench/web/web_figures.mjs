// Figures of the browser build in headless Chromium, served by a real pulp-scores: download
// size per file (raw and gzip), navigation to first frame, the work of each frame over a
// stretch of autoplay, and the tab's memory; beside them the desktop build's headless frame.
//   node --experimental-websocket web_figures.mjs SCORES_BIN GAME_BIN PLAY_DIR [SECONDS]
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readdirSync, readFileSync, rmSync, statSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

import {launchBrowser, openPage} from '../../tests/web/cdp.mjs';
import {startScoreServer} from '../../tests/web/score_server.mjs';

const [scoresBin, gameBin, playDir, secondsArg] = process.argv.slice(2);
const seconds = Number(secondsArg || 60);
const kPhone = {width: 390, height: 844, deviceScaleFactor: 3, mobile: true};

const quantile = (xs, q) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(q * s.length))];
};
const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;

console.log('download (raw / gzip as served):');
let raw = 0, gz = 0;
for (const name of readdirSync(playDir).filter((n) => !n.endsWith('.gz')).sort()) {
  const r = statSync(join(playDir, name)).size;
  let g = r;
  try { g = statSync(join(playDir, name + '.gz')).size; } catch (e) {}
  raw += r;
  gz += g;
  console.log(`  ${name}: ${kb(r)} / ${kb(g)}`);
}
console.log(`  total: ${kb(raw)} / ${kb(gz)}`);

const server = await startScoreServer(scoresBin, playDir);
const browser = await launchBrowser();
try {
  async function phone(url) {
    const {browserContextId} = await browser.send('Target.createBrowserContext');
    const page = await openPage(browser, browserContextId);
    await page.send('Emulation.setDeviceMetricsOverride', kPhone);
    await page.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    await page.send('Performance.enable');
    await page.send('Page.navigate', {url});
    const deadline = Date.now() + 30000;
    while (!(await page.eval('!!window.pulp'))) {
      if (Date.now() > deadline) throw new Error('the page did not load');
      await new Promise((r) => setTimeout(r, 20));
    }
    page.firstFrameMs = await page.eval('pulp.firstFrame');  // the page's clock starts at navigation
    return page;
  }

  const firsts = [];
  for (let i = 0; i < 5; ++i) firsts.push((await phone(`${server.origin}/play/`)).firstFrameMs);
  console.log(`navigation to first frame, fresh profile each (5 rounds): median ${quantile(firsts, 0.5).toFixed(0)} ms, ` +
              `worst ${Math.max(...firsts).toFixed(0)} ms`);

  const play = await phone(`${server.origin}/play/?autoplay=1&seed=1`);
  await play.eval('Module.ccall("pp_web_frame_times", "number", [], [])');  // drop the start-up frames
  await new Promise((r) => setTimeout(r, seconds * 1000));
  // Each frame as [ms, textures copied to the page, text pictures made, tinted copies made].
  const frames = JSON.parse(await play.eval(`(() => {
    const p = Module.ccall('pp_web_frame_times', 'number', [], []);
    const t = Module.UTF8ToString(p); Module._free(p); return t; })()`));
  const times = frames.map((f) => f[0]);
  const over = frames.filter((f) => f[0] > 16.7);
  const total = (i) => frames.reduce((n, f) => n + f[i], 0);
  console.log(`browser frame work over ${seconds} s of autoplay at 390x844 @3x (${times.length} frames): ` +
              `median ${quantile(times, 0.5).toFixed(2)} ms, p99 ${quantile(times, 0.99).toFixed(2)} ms, ` +
              `worst ${Math.max(...times).toFixed(2)} ms, ${over.length} over 16.7 ms`);
  console.log(`  in all: ${total(1)} textures copied, ${total(2)} text pictures and ${total(3)} tinted copies made`);
  for (const f of over.slice(0, 20))
    console.log(`  over: ${f[0].toFixed(2)} ms (${f[1]} textures, ${f[2]} texts, ${f[3]} tints)`);
  const taps = (await play.eval('pulp.run("get AutoPlayer.taps")'))[0].value;
  console.log(`  (the bot tapped ${taps} times)`);
  const metrics = Object.fromEntries((await play.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  let rss = 0;
  for (const pid of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const cmd = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!cmd.includes('--type=renderer') || !cmd.includes('pulp-chromium-')) continue;
      const m = readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+) kB/);
      if (m) rss = Math.max(rss, Number(m[1]) * 1024);
    } catch (e) {}
  }
  console.log(`tab memory: JS heap ${kb(metrics.JSHeapUsedSize)} used of ${kb(metrics.JSHeapTotalSize)}, ` +
              `largest renderer process ${kb(rss)} resident`);
} finally {
  await browser.close();
  await server.stop();
}

// The desktop build on the same machine: headless frames (game work without drawing).
const data = mkdtempSync(join(tmpdir(), 'pulp-figures-'));
try {
  const frames = 3600;
  const t0 = process.hrtime.bigint();
  execFileSync(gameBin, ['--headless', '--autoplay', '--seed', '1', '--frames', String(frames), '--data-dir', data],
               {stdio: 'ignore'});
  const ms = Number(process.hrtime.bigint() - t0) / 1e6;
  console.log(`desktop headless autoplay: ${frames} frames in ${ms.toFixed(0)} ms, mean ${(ms / frames).toFixed(3)} ms a frame (start-up included, no drawing)`);
} finally {
  rmSync(data, {recursive: true, force: true});
}
