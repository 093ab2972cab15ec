// A small Chrome DevTools Protocol client over node's WebSocket: starts Debian's chromium
// headless on a fresh profile and drives one page.
import {spawn} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'pulp-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--remote-debugging-port=0',
    // As phones do: no sound before the player's first tap.
    '--autoplay-policy=document-user-activation-required',
    `--user-data-dir=${profile}`, 'about:blank'];
  if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
  const child = spawn(process.env.CHROMIUM || 'chromium', args, {stdio: ['ignore', 'ignore', 'pipe'], detached: true});
  const wsUrl = await new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => reject(new Error('chromium did not start: ' + seen.slice(-500))), 30000);
    child.stderr.on('data', (d) => {
      seen += d;
      const m = seen.match(/DevTools listening on (ws:\/\/\S+)/);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    child.on('exit', (code) => reject(new Error(`chromium exited with ${code}: ${seen.slice(-500)}`)));
  });
  const ws = new WebSocket(wsUrl);
  await new Promise((resolve, reject) => { ws.onopen = resolve; ws.onerror = reject; });
  const browser = new Connection(ws);
  browser.close = async () => {
    try { ws.close(); } catch (e) {}
    const exited = new Promise((resolve) => child.once('exit', resolve));
    try { process.kill(-child.pid, 'SIGKILL'); } catch (e) {}  // its helper processes too
    await exited;
    rmSync(profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 100});
  };
  return browser;
}

class Connection {
  constructor(ws) {
    this.ws = ws;
    this.next = 1;
    this.pending = new Map();
    this.listeners = [];
    ws.onmessage = (m) => {
      const msg = JSON.parse(m.data);
      if (msg.id && this.pending.has(msg.id)) {
        const {resolve, reject, method} = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        if (msg.error) reject(new Error(`${method}: ${msg.error.message}`));
        else resolve(msg.result);
      } else if (msg.method) {
        for (const l of this.listeners) l(msg);
      }
    };
  }
  send(method, params = {}, sessionId) {
    const id = this.next++;
    this.ws.send(JSON.stringify({id, method, params, sessionId}));
    return new Promise((resolve, reject) => this.pending.set(id, {resolve, reject, method}));
  }
  on(listener) { this.listeners.push(listener); }
}

// A page of its own, attached so that its events arrive here.
export async function openPage(browser, browserContextId) {
  const {targetId} = await browser.send('Target.createTarget', {url: 'about:blank', browserContextId});
  const {sessionId} = await browser.send('Target.attachToTarget', {targetId, flatten: true});
  const page = {
    send: (method, params) => browser.send(method, params, sessionId),
    on: (method, fn) => browser.on((m) => { if (m.sessionId === sessionId && m.method === method) fn(m.params); }),
  };
  // Evaluates `expression` in the page (awaiting a promise) and returns its value.
  page.eval = async (expression) => {
    const r = await page.send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
    if (r.exceptionDetails) {
      const e = r.exceptionDetails;
      throw new Error((e.exception && e.exception.description) || e.text);
    }
    return r.result.value;
  };
  return page;
}
