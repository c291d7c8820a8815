// What the atlas's browser tests share: the settings run_browser_test.sh hands them, headless chromium with a
// profile of its own, and reef serve over a scratch copy of the tree.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

/// A setting run_browser_test.sh exports (ATLAS_REEF, ATLAS_WORK, ATLAS_ROOT, ATLAS_CHROMIUM, ...).
export const env = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set; run this through run_browser_test.sh`);
  return value;
};

/// Headless chromium from playwright-core, installed under ATLAS_WORK; close() ends it and removes its profile.
export async function launchChromium() {
  const { chromium } = createRequire(path.join(env('ATLAS_WORK'), 'package.json'))('playwright-core');
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'reef-atlas-chromium-'));
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: env('ATLAS_CHROMIUM'),
    headless: true,
    // Chromium's sandbox cannot start as root; everywhere else it stays on.
    chromiumSandbox: !asRoot,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
    viewport: { width: 1400, height: 900 },
  });
  const close = async () => {
    await context.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  return { context, close };
}

/// `tree`, made afresh: the track modules and the design files of the source tree, for a test to change.
export function scratchTree(tree) {
  fs.rmSync(tree, { recursive: true, force: true });
  fs.mkdirSync(tree, { recursive: true });
  for (const part of ['res', 'designs']) {
    fs.cpSync(path.join(env('ATLAS_ROOT'), part), path.join(tree, part), { recursive: true });
  }
}

/// reef serve over `tree` on `port` (0: any free one), once it has printed its URL: `{ url, stop }`, where stop()
/// sends SIGTERM and holds the server to exit status 0.
export function startServe(tree, port = 0) {
  return new Promise((resolve, reject) => {
    const server = spawn(env('ATLAS_REEF'), ['serve', '--root', tree, '--port', String(port)],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    const stop = async () => {
      if (server.exitCode !== null) return;
      const ended = new Promise((done) => server.on('exit', done));
      server.kill('SIGTERM');
      assert.equal(await ended, 0, 'reef serve ends with status 0 on SIGTERM');
    };
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /^(http:\/\/127\.0\.0\.1:\d+\/)\n/.exec(out);
      if (m) resolve({ url: m[1], stop });
    });
    server.on('exit', (code) => reject(new Error(`reef serve ended with ${code} before saying its URL`)));
  });
}
