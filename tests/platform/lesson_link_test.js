// The size of a long lesson: a busy 10-minute session of randtest, recorded
// headless, stays a few KB, and the page's link to it (the recording
// deflated, in URL-safe base64, as the page's "Teilen" makes it) stays within
// 2,000 characters.
//
// Usage: node lesson_link_test.js   (KOLVARIN_BIN_DIR: the built programs)
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const bin = process.env.KOLVARIN_BIN_DIR;

// The page's link: the page's address with its options, then the deflated
// recording in the fragment.
async function link(lesson) {
  const stream = new Blob([lesson]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  const packed = new Uint8Array(await new Response(stream).arrayBuffer());
  const code = Buffer.from(packed).toString('base64').replace(/\+/g, '-').replace(/\//g, '_')
    .replace(/=+$/, '');
  return 'https://schule.example.org/kolvarin/randtest.html?lang=de#lesson=' + code;
}

// A pupil's 10 minutes: the run test's experiments, the law of large numbers
// and the poker test with both generators, over and over, a key every 0.2 to
// 1.7 seconds (some 600 keys), longer where the program computes.
function tenMinutes(seed) {
  const rounds = [
    ['r', 'a', '1', '0', '0', '0', '{Enter}', '~', 'v', 'm', 'q'],
    ['r', 'e', 'v', 'v', 'v', 'e', 'v', 'm', 'q'],
    ['r', 'g', '~', 'v', 'm', 'q'],
    ['p', '5', '0', '0', '{Enter}', '~', 'd', 'v', 'v', 'm', 'z', 's', '~', 'd', 'v', 'm', 'c', 'm', 'q'],
  ];
  let state = seed;
  const next = (n) => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state % n;
  };
  let keys = '{wait 3000} ';
  let ms = 3000;
  for (let round = 0; ms < 600000; ++round) {
    for (const key of rounds[round % rounds.length]) {
      const wait = key === '~' ? 3000 + next(2000) : 200 + next(1500);
      ms += wait;
      keys += `{wait ${wait}}` + (key === '~' ? '' : key);
    }
  }
  // Whatever menu a lost key left it in, the program ends.
  return keys + '{wait 800}q{wait 800}{Enter}{wait 800}q{wait 800}{Esc}{wait 800}q{wait 800}q';
}

test('a busy 10-minute session is a few KB and its link at most 2,000 characters', async (t) => {
  if (!bin) {
    t.skip('KOLVARIN_BIN_DIR is not set');
    return;
  }
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lesson-link-'));
  try {
    for (const seed of [1, 2, 3, 4, 5]) {
      const keys = tenMinutes(seed);
      const file = path.join(dir, `ten-${seed}.txt`);
      const run = spawnSync(path.join(bin, 'randtest'),
        ['--display=headless', '--clock=10:15:00.00', `--keys=${keys}`, `--record=${file}`],
        { cwd: dir, timeout: 60000, stdio: ['ignore', 'ignore', 'pipe'] });
      assert.equal(run.status, 0, `seed ${seed}: ${run.stderr}`);
      const lesson = fs.readFileSync(file);
      const inputs = lesson.toString().split('\n').filter((line) => line.startsWith('{@')).length;
      assert.ok(inputs > 400, `seed ${seed}: only ${inputs} inputs recorded`);
      assert.ok(lesson.length <= 8192, `seed ${seed}: ${lesson.length} bytes for 10 minutes`);
      const address = await link(lesson);
      console.log(`# seed ${seed}: ${inputs} inputs, ${lesson.length} bytes, a link of ${address.length} characters`);
      assert.ok(address.length <= 2000, `seed ${seed}: a link of ${address.length} characters`);
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
