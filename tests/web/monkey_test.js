// Random keys on each program page: no page error, no console error but the
// program's own standard error, and the page answering keys throughout: when
// the program has ended, "Neu starten" starts it again; at the end Ctrl+Pause
// still ends it as Ctrl-Break does. Each page's seed is printed;
// KOLVARIN_MONKEY_SEED=N repeats a run.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { prerequisites } = require('./support.js');
const { serve } = require('./server.js');
const { launch } = require('./browser.js');

const env = prerequisites();

let server, url, browser;
test.before(async () => {
  ({ server, url } = await serve(env.site));
  browser = await launch();
});
test.after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// A small generator of our own, so that a seed gives the same keys anywhere.
// Neighbouring seeds give unrelated keys.
function generator(seed) {
  let state = seed >>> 0;
  return (n) => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return Math.floor((((t ^ (t >>> 14)) >>> 0) / 2 ** 32) * n);
  };
}

// What a pupil types. Not Ctrl+Pause (the end comes later), not the browser's
// own keys that leave the page (F5, Ctrl+W).
const KEYS = [
  ...'RPVMEQJNSDrpvmeqjnsdx0123456789 +-.,'.split(''),
  'Enter', 'Escape', 'Backspace', 'Tab', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight',
  'Home', 'End', 'PageUp', 'PageDown', 'Insert', 'Delete', 'F1', 'F2', 'F3', 'F10',
];
const MODIFIERS = [null, null, null, null, null, null, 'Shift', 'Alt', 'Control'];

const ended = (page) => page.evaluate(() => window.kolvarin && window.kolvarin.exitCode !== null);

async function monkey(program, seed) {
  console.log(`monkey run: ${program}, seed ${seed}`);
  const random = generator(seed);
  const page = await browser.newPage();
  const pageErrors = [];
  const consoleErrors = [];
  page.on('pageerror', (error) => pageErrors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') consoleErrors.push(message.text());
  });
  // What the program wrote to standard error, over every start.
  let stderrSeen = '';
  const collect = async () => {
    stderrSeen += await page.evaluate(() => window.kolvarin.stderr);
  };
  try {
    await page.goto(`${url}${program}.html`);
    await page.waitForFunction('window.kolvarin && window.kolvarin.ready', { timeout: 20000 });
    let restarts = 0;
    const keys = 250 + random(150);
    for (let k = 0; k < keys; ++k) {
      const key = KEYS[random(KEYS.length)];
      const modifier = MODIFIERS[random(MODIFIERS.length)];
      // Control with a letter could be Ctrl+C or a key of the browser's.
      if (modifier && !(modifier === 'Control' && key.length === 1)) await page.keyboard.down(modifier);
      await page.keyboard.press(key);
      if (modifier && !(modifier === 'Control' && key.length === 1)) await page.keyboard.up(modifier);
      if (random(4) === 0) await new Promise((resolve) => setTimeout(resolve, random(30)));
      if (k % 20 === 19 && await ended(page)) {
        // The page answers: a new start, ready for keys.
        await collect();
        const code = await page.evaluate(() => window.kolvarin.exitCode);
        assert.ok(code === 0 || code === 255, `${program}, seed ${seed}: exit code ${code}`);
        await page.click('#restart');
        await page.waitForFunction('window.kolvarin.exitCode === null && window.kolvarin.ready',
          { timeout: 20000 });
        ++restarts;
      }
    }
    // Still answering: Ctrl+Pause ends the program as Ctrl-Break does, unless
    // it has just ended by itself (Ctrl+C copies in the browser).
    if (!await ended(page)) {
      await page.keyboard.down('Control');
      await page.keyboard.press('Pause');
      await page.keyboard.up('Control');
      await page.waitForFunction('window.kolvarin.exitCode !== null', { timeout: 10000 });
      const code = await page.evaluate(() => window.kolvarin.exitCode);
      const stderr = await page.evaluate(() => window.kolvarin.stderr);
      assert.ok(code === 255 || code === 0, `${program}, seed ${seed}: exit code ${code} after Ctrl+Pause`);
      if (code === 255) assert.match(stderr, /\^C/);
    }
    await collect();
    console.log(`  ${keys} keys, ${restarts} new starts`);
    assert.deepEqual(pageErrors, [], `${program}, seed ${seed}: page errors`);
    const foreign = consoleErrors.filter((line) => !stderrSeen.includes(line.trim()));
    assert.deepEqual(foreign, [], `${program}, seed ${seed}: console errors not the program's own`);
  } finally {
    await page.close();
  }
}

const base = process.env.KOLVARIN_MONKEY_SEED ? Number(process.env.KOLVARIN_MONKEY_SEED) : 20250301;
['randtest', 'randmono', 'parksim'].forEach((program, i) => {
  test(`random keys on the ${program} page`, { timeout: 25000 }, () => monkey(program, base + i));
});
