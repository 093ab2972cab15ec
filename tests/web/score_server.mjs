// A real pulp-scores on a free loopback port, serving a browser build, for one test run.
import {spawn} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, existsSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

export async function startScoreServer(binary, playDir) {
  const dir = mkdtempSync(join(tmpdir(), 'pulp-web-scores-'));
  const portFile = join(dir, 'port');
  const child = spawn(binary, ['--listen', '127.0.0.1:0', '--port-file', portFile, '--data-dir', dir,
    '--play', playDir, '--access-log', join(dir, 'access.log')], {stdio: ['ignore', 'ignore', 'pipe']});
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const deadline = Date.now() + 20000;
  while (!existsSync(portFile) || readFileSync(portFile, 'utf8').trim() === '') {
    if (child.exitCode !== null) throw new Error(`pulp-scores exited: ${stderr}`);
    if (Date.now() > deadline) throw new Error(`pulp-scores did not listen: ${stderr}`);
    await new Promise((r) => setTimeout(r, 50));
  }
  const origin = `http://127.0.0.1:${readFileSync(portFile, 'utf8').trim()}`;
  return {
    origin,
    stderr: () => stderr,
    stop: async () => {
      const exited = new Promise((resolve) => child.once('exit', resolve));
      child.kill('SIGTERM');
      await exited;
      rmSync(dir, {recursive: true, force: true});
    },
  };
}
