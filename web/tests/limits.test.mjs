// Every browser test ends by the harness's time limit, and leaves no process behind: a test
// whose page never yields fails within the limit, its Chromium gone.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { readFileSync, readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const FIXTURE = join(dirname(fileURLToPath(import.meta.url)), 'fixtures', 'stuck.mjs');

// The processes whose environment holds `mark`.
function marked(mark) {
  return readdirSync('/proc')
    .filter((name) => /^\d+$/.test(name))
    .filter((pid) => {
      try {
        return readFileSync(`/proc/${pid}/environ`, 'latin1').includes(mark);
      } catch {
        return false;
      }
    });
}

test('a test whose page never yields fails by its time limit and leaves no process', async () => {
  const mark = `KIKAKU_LIMIT_MARK=${randomUUID()}`;
  const [name, value] = mark.split('=');
  const started = Date.now();
  const child = spawn(process.execPath, [FIXTURE], {
    env: { ...process.env, KIKAKU_TEST_LIMIT_S: '3', [name]: value },
    stdio: 'ignore',
  });
  // Without a limit it would wait forever: it is stopped after a minute.
  const stop = setTimeout(() => child.kill('SIGKILL'), 60000);
  const code = await new Promise((done) => child.on('exit', (exit) => done(exit)));
  clearTimeout(stop);
  const seconds = (Date.now() - started) / 1000;
  const left = marked(mark);
  for (const pid of left) process.kill(Number(pid), 'SIGKILL');
  assert.ok(seconds < 60, `it ended after ${seconds} s`);
  assert.notEqual(code, 0, 'the test fails');
  assert.deepEqual(left, [], 'no process is left');
});
