// The browser build played in headless Chromium at a phone's size, served by a real
// pulp-scores: the first frame shows the title, touch taps start a level and throw, Space and
// Enter tap as on the desktop (on a box, its default button), a saved key
// survives a reload, a score posted from the page reaches the leaderboard, the name field brings
// up the on-screen keyboard, a picture from the device becomes the avatar, a seeded offline run
// ends in the desktop's pinned state, the console stays free of errors.
//   node --experimental-websocket browser_test.mjs SCORES_BIN PLAY_DIR PICTURE.png [SHOT.png]
// Exits 77 (skipped) when there is no browser build.
import {existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

import {launchBrowser, openPage} from './cdp.mjs';
import {startScoreServer} from './score_server.mjs';

const [scoresBin, playDir, pictureFile, shotFile] = process.argv.slice(2);
if (!existsSync(join(playDir, 'index.html'))) {
  console.log(`no browser build in ${playDir}: run make web first`);
  process.exit(77);
}

const kPhone = {width: 390, height: 844, deviceScaleFactor: 3, mobile: true};
// The play area below the waiting knife, in CSS pixels of the phone: the world point (0, -3.2)
// through the 9:16 design area letterboxed into 390 x 844.
const kTapPoint = {x: 195, y: 644};
// A world point on the phone's screen, in CSS pixels, through the same letterbox.
function onScreen([x, y]) {
  const unit = kPhone.width / (9 / 16 * 10);  // the design area is 10 units high
  return {x: kPhone.width / 2 + x * unit, y: kPhone.height / 2 - y * unit};
}

// The desktop's pinned state of the seeded determinism run, and that run's taps as driver lines.
const kPinFile = join(dirname(fileURLToPath(import.meta.url)), '../frame/game_determinism_test.cpp');
const kSeed = '20240615', kDate = '2024-06-15';
function pinnedHash() {
  const m = readFileSync(kPinFile, 'utf8').match(/kExpectedStateHash = (0x[0-9a-f]+)/);
  if (!m) throw new Error(`no kExpectedStateHash in ${kPinFile}`);
  return m[1];
}
function seededScript() {
  const lines = [];
  let frames = 0;
  for (let f = 0; f < 3000; ++f) {
    const t = f - 60;
    if (f >= 60 && t % 37 === 0 && t % 555 < 480) {
      if (frames) lines.push(`frames ${frames}`);
      frames = 0;
      lines.push('tap');
    } else {
      frames++;
    }
  }
  if (frames) lines.push(`frames ${frames}`);
  lines.push('hash');
  return lines;
}

let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (!ok) failures++;
}

async function until(what, probe, seconds = 10) {
  const deadline = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < deadline) {
    last = await probe();
    if (last) return last;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`${what}: not within ${seconds} s (last: ${JSON.stringify(last)})`);
}

// A page at the phone's size with touch, whose console errors are collected.
async function phonePage(browser, errors, browserContextId) {
  const page = await openPage(browser, browserContextId);
  page.logs = [];
  page.on('Runtime.consoleAPICalled', (e) => {
    const text = e.args.map((a) => a.value ?? a.description).join(' ');
    page.logs.push(text);
    if (process.env.PULP_WEB_VERBOSE) console.log(`  page ${e.type}: ${text}`);
    if (e.type === 'warning' && /cannot keep|cannot be saved|cannot read/.test(text)) errors.push('console: ' + text);
    if (e.type === 'error' || e.type === 'assert')
      errors.push('console: ' + e.args.map((a) => a.value ?? a.description).join(' '));
  });
  page.on('Runtime.exceptionThrown', (e) => errors.push('exception: ' +
      ((e.exceptionDetails.exception && e.exceptionDetails.exception.description) || e.exceptionDetails.text)));
  page.on('Log.entryAdded', (e) => { if (e.entry.level === 'error') errors.push(`log: ${e.entry.text} ${e.entry.url || ''}`); });
  await page.send('Runtime.enable');
  await page.send('Log.enable');
  await page.send('Page.enable');
  await page.send('Emulation.setDeviceMetricsOverride', kPhone);
  await page.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
  return page;
}

async function load(page, url) {
  await page.send('Page.navigate', {url});
  await until('the page script', () => page.eval('!!window.pulp'));
  await page.eval('pulp.firstFrame');
}

const run = (page, line) => page.eval(`pulp.run(${JSON.stringify(line)})`);
const value = async (page, expr) => (await run(page, `get ${expr}`))[0].value;

async function tap(page, point = kTapPoint) {
  await page.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point]});
  await page.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

const kEnter = {key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13};
const kSpace = {key: ' ', code: 'Space', windowsVirtualKeyCode: 32, text: ' '};
async function press(page, key) {
  await page.send('Input.dispatchKeyEvent', {type: 'keyDown', ...key});
  await page.send('Input.dispatchKeyEvent', {type: 'keyUp', ...key});
}

// Pixels of the title's yellow (#ffd23f) in the upper part of the canvas.
const titlePixels = (page) => page.eval(`(() => {
  const c = document.getElementById('screen');
  const d = c.getContext('2d').getImageData(0, Math.round(c.height * 0.2), c.width, Math.round(c.height * 0.15)).data;
  let n = 0;
  for (let i = 0; i < d.length; i += 4)
    if (Math.abs(d[i] - 255) < 30 && Math.abs(d[i + 1] - 210) < 35 && Math.abs(d[i + 2] - 63) < 50) n++;
  return n;
})()`);

const distinctColours = (page) => page.eval(`(() => {
  const c = document.getElementById('screen');
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  const seen = new Set();
  for (let i = 0; i < d.length; i += 4 * 97) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
  return seen.size;
})()`);

const server = await startScoreServer(scoresBin, playDir);
const browser = await launchBrowser();
const errors = [];
try {
  const page = await phonePage(browser, errors);
  // Every audio context the page makes, and the sounds started in one that plays.
  await page.send('Page.addScriptToEvaluateOnNewDocument', {source: `
    window.audioContexts = [];
    window.soundsHeard = 0;
    const Context = window.AudioContext;
    window.AudioContext = class extends Context {
      constructor(...a) { super(...a); window.audioContexts.push(this); }
    };
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...a) {
      if (this.context.state === 'running') window.soundsHeard++;
      return start.apply(this, a);
    };`});
  const audioState = () => page.eval('window.audioContexts.map((c) => c.state).join() + " " + window.soundsHeard');
  await load(page, `${server.origin}/play/`);
  check(await distinctColours(page) > 40, 'the first frame is drawn', `${await distinctColours(page)} colours`);
  check(await titlePixels(page) > 2000, 'the first frame shows the title', `${await titlePixels(page)} title pixels`);
  check(await value(page, '@Title.text') === 'PULP PARADE', 'the title text is up');
  if (shotFile) {
    const shot = await page.send('Page.captureScreenshot', {format: 'png'});
    writeFileSync(shotFile, Buffer.from(shot.data, 'base64'));
  }

  check(await value(page, 'KnifeScript.Playable') === 0, 'no level runs before the first tap');
  check(await audioState() === 'suspended 0', 'no sound before the first tap', await audioState());
  await tap(page);
  await until('the first tap starts the level', async () => await value(page, 'KnifeScript.Playable') === 1);
  check(true, 'a touch tap starts the level');
  check((await run(page, 'count KnifeScript'))[0].value === 1, 'the starting tap throws nothing');
  await new Promise((r) => setTimeout(r, 300));
  await tap(page);
  await until('the second tap throws', async () => (await run(page, 'count KnifeScript'))[0].value === 2);
  check(true, 'a second touch tap throws a knife (a new one waits)');
  await until('sound after the first tap', async () => /^running [1-9]/.test(await audioState()));
  check(true, 'sound plays after the first tap', await audioState());

  // The tab in the background pauses the game, as focus loss does on the desktop.
  const setHidden = (hidden) => page.eval(`Object.defineProperty(document, 'hidden', {value: ${hidden}, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'))`);
  const timer = () => value(page, 'TimerController.timeRun');
  await setHidden(true);
  await new Promise((r) => setTimeout(r, 100));
  const hiddenAt = await timer();
  await new Promise((r) => setTimeout(r, 600));
  check(await timer() === hiddenAt, 'a hidden page pauses the level timer', `${hiddenAt} then ${await timer()}`);
  await setHidden(false);
  // Back on the page the "Paused" overlay waits for the player, as on the desktop.
  await new Promise((r) => setTimeout(r, 300));
  check(await value(page, '@PauseOverlay.active') === true, 'the page shown again waits on the Paused overlay');
  check(await timer() === hiddenAt, 'the timer stands still until Resume', `${hiddenAt} then ${await timer()}`);
  await press(page, kSpace);
  await until('the timer runs again', async () => await timer() < hiddenAt);
  check(true, 'Space on the Paused overlay presses its default button, Resume, and play goes on');
  // Without a box up, the tap key is a tap below the knife.
  const knives = (await run(page, 'count KnifeScript'))[0].value;
  await press(page, kEnter);
  await until('Enter throws', async () => (await run(page, 'count KnifeScript'))[0].value === knives + 1);
  check(true, 'Enter on the play screen throws a knife');

  await run(page, 'set prefs.yourName WebPlayer');
  await run(page, 'set prefs.WebCheck 4242');
  await new Promise((r) => setTimeout(r, 500));  // the page's storage writes land
  await load(page, `${server.origin}/play/`);
  check(await value(page, 'prefs.WebCheck') === 4242, 'a saved key survives a reload');
  check(await value(page, 'prefs.yourName') === 'WebPlayer', 'a saved text survives a reload');

  // The menu's top-player box posts the score at start-up, to the server that served the page.
  const leaderboard = async () => (await fetch(`${server.origin}/`)).text();
  const board = await until('the posted score on the leaderboard',
                            async () => { const html = await leaderboard(); return html.includes('WebPlayer') && html; });
  check(board.includes('href="/play/"'), 'a score posted from the page is on the leaderboard, which links to /play/');
  await new Promise((r) => setTimeout(r, 300));
  await load(page, `${server.origin}/play/`);
  await new Promise((r) => setTimeout(r, 1000));
  const players = (await leaderboard()).match(/([0-9,]+) players?\b/);
  check(players && players[1] === '1', 'the device stays the same player after a reload',
        players ? players[0] : 'no player count on the page');

  // Storage that refuses writes: the notice shows, nothing is lost in memory, and the writes
  // land once the storage takes them again.
  const refusing = (await browser.send('Target.createBrowserContext')).browserContextId;
  const refusedLog = [];
  const full = await phonePage(browser, refusedLog, refusing);
  await full.send('Page.addScriptToEvaluateOnNewDocument', {source: `
    window.refuseWrites = false;
    const open = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (names, mode) {
      const tx = open.apply(this, arguments);
      if (mode === 'readwrite' && window.refuseWrites) setTimeout(() => tx.abort());  // as a full disk does
      return tx;
    };`});
  await load(full, `${server.origin}/play/`);
  const banner = () => value(full, 'SaveNotice.banner.active');
  check(await banner() === false, 'no notice while the storage takes writes');
  await full.eval('window.refuseWrites = true');
  await run(full, 'set prefs.WebCheck 77');
  await until('the notice', async () => await banner() === true);
  check(await value(full, 'prefs.WebCheck') === 77, 'a refused write shows "Progress cannot be saved" and keeps the value in memory');
  check(refusedLog.some((l) => l.includes('cannot be saved')), 'the refusal is logged', refusedLog.join('; '));
  await full.eval('window.refuseWrites = false');
  await until('the retried write', async () => await banner() === false, 10);
  await load(full, `${server.origin}/play/`);
  check(await value(full, 'prefs.WebCheck') === 77, 'once the storage takes writes again the kept value reaches it');

  // Name entry (on the first page, whose player has a name, so no first-run prompt is up): the editor's focused name field brings up the keyboard (the page's hidden text
  // box takes the focus) holding the field's text; what is typed is the field's, cut to its
  // limit; the return key ends editing and takes the keyboard away; a tap on the field brings it
  // back; putting it away ends editing too.
  const field = (expr) => value(page, `@NameInput.InputField.${expr}`);
  const box = () => page.eval(`(() => { const e = document.activeElement;
    return e && e.tagName === 'INPUT' && e.type === 'text' ? e.value : null; })()`);
  check(await box() === null, 'no keyboard on the play screen');
  await run(page, 'click LeadBoard.CallStart');
  await run(page, 'click LeadBoard.ButtonEditClick');
  await until('the editor focuses the name field', async () => await field('isFocused') === true);
  await until('the keyboard', async () => await box() !== null);
  check(await box() === await field('text'), 'the focused name field brings up the keyboard with its text', await box());
  await page.eval('document.activeElement.select()');
  await page.send('Input.insertText', {text: 'Mia'});
  await until('the typed name', async () => await field('text') === 'Mia');
  check(true, 'the keyboard\'s text is the field\'s');
  await page.send('Input.insertText', {text: ' Rosalind Featherstone'});
  await until('the name cut to the limit', async () => await field('text') === 'Mia Rosalind Fea');
  check(await box() === 'Mia Rosalind Fea', 'the field keeps 16 characters and so does the keyboard', await box());
  await press(page, kEnter);
  await until('editing ends', async () => await field('isFocused') === false);
  check(await box() === null, 'the return key ends editing and takes the keyboard away');
  check(await field('text') === 'Mia Rosalind Fea', 'the name stays typed');
  await tap(page, onScreen(await value(page, '@NameInput.position')));
  await until('the tapped name field is focused', async () => await field('isFocused') === true);
  await until('the keyboard again', async () => await box() === 'Mia Rosalind Fea');
  await new Promise((r) => setTimeout(r, 300));
  check(await box() === 'Mia Rosalind Fea' && await field('isFocused'), 'a tap on the name field brings the keyboard back and keeps it');
  await page.eval('document.activeElement.blur()');
  await until('editing ends with the keyboard', async () => await field('isFocused') === false);
  check(true, 'putting the keyboard away ends editing');

  // The avatar from the device: the gallery entry opens the page's file chooser; a file that is
  // no picture and a closed chooser leave the avatar as it was; a picture becomes it.
  await page.send('Page.setInterceptFileChooserDialog', {enabled: true});
  const chooser = () => new Promise((resolve) => page.on('Page.fileChooserOpened', resolve));
  const avatar = async () => [await value(page, 'Modules.useMyAvatar'), await value(page, '@AvatarUpload.sprite')];
  const galleryTap = async () => {
    const opened = chooser();
    await tap(page, onScreen(await value(page, '@AvatarUpload.position')));
    return opened;
  };
  const shown = await avatar();
  const scratch = mkdtempSync(join(tmpdir(), 'pulp-web-gallery-'));
  try {
    const notPicture = join(scratch, 'notes.png');
    writeFileSync(notPicture, 'these are no pixels');
    let opened = await galleryTap();
    check(opened.mode === 'selectSingle', 'the gallery entry opens a file chooser for one file', opened.mode);
    await page.send('DOM.setFileInputFiles', {files: [notPicture], backendNodeId: opened.backendNodeId});
    await until('the refusal', async () => page.logs.some((l) => l.includes('Cannot read the image notes.png')));
    check(JSON.stringify(await avatar()) === JSON.stringify(shown), 'a file that is no picture leaves the avatar as it was',
          JSON.stringify(await avatar()));

    opened = await galleryTap();
    await page.send('DOM.setFileInputFiles', {files: [resolve(pictureFile)], backendNodeId: opened.backendNodeId});
    await until('the picked picture', async () => await value(page, 'Modules.useMyAvatar') === 1);
    const picked = await avatar();
    check(picked[1] !== shown[1], 'a picked picture becomes the avatar', JSON.stringify(picked));

    opened = await galleryTap();
    await page.eval(`document.querySelector('input[type=file]').dispatchEvent(new Event('cancel'))`);
    await new Promise((r) => setTimeout(r, 500));
    check(JSON.stringify(await avatar()) === JSON.stringify(picked), 'a closed chooser leaves the avatar as it was',
          JSON.stringify(await avatar()));
  } finally {
    rmSync(scratch, {recursive: true, force: true});
  }

  // The determinism run of the desktop's tests, offline and in fixed frames through the hook.
  const {browserContextId} = await browser.send('Target.createBrowserContext');
  const seeded = await phonePage(browser, errors, browserContextId);
  await load(seeded, `${server.origin}/play/?seed=${kSeed}&date=${kDate}&manual=1&offline=1`);
  const hash = (await seeded.eval(`(${JSON.stringify(seededScript())}).map(l => pulp.run(l)).flat()`)).pop().hash;
  check(hash === pinnedHash(), 'a seeded offline run ends in the desktop\'s pinned state',
        `browser ${hash}, pinned ${pinnedHash()}`);

  check(errors.length === 0, 'no error in the browser console', errors.join('\n'));
} catch (e) {
  check(false, 'the run', e.stack || String(e));
  if (errors.length) console.log(errors.join('\n'));
} finally {
  await browser.close();
  await server.stop();
}
process.exit(failures ? 1 : 0);
