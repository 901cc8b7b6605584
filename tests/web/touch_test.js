// The page without a keyboard: the key row of the current screen, taps on
// the screen, the phone's layout; and the ended program, the back-forward
// cache, Ctrl+C's copy and the keys left to the browser.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { prerequisites, runNative } = require('./support.js');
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

const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
async function open(program, query, viewport = phone) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.pageErrors = errors;
  await page.goto(`${url}${program}.html${query ? '?' + query : ''}`);
  await page.waitForFunction('window.kolvarin && window.kolvarin.ready', { timeout: 10000 });
  return page;
}
const exited = (page) =>
  page.waitForFunction('window.kolvarin.exitCode !== null', { timeout: 30000 });
// The key row's buttons as "KEY word" once their first one is the given one.
async function keyRow(page, first) {
  await page.waitForFunction((f) => {
    const b = document.querySelector('#screen-keys button');
    return b && b.dataset.key === f;
  }, { timeout: 10000 }, first);
  return page.$$eval('#screen-keys button', (buttons) => buttons.map((b) => b.textContent));
}
// A tap at a frame position (frame pixels) of the screen.
async function tapScreen(page, x, y) {
  const point = await page.evaluate((fx, fy) => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    return { x: box.left + fx * box.width / kolvarin.frame.width,
      y: box.top + fy * box.height / kolvarin.frame.height };
  }, x, y);
  await page.touchscreen.tap(point.x, point.y);
}
// A tap on the word a key belongs to, where the platform says it is.
async function tapWord(page, key) {
  await page.waitForFunction((k) => kolvarin.screenKeys &&
    kolvarin.screenKeys.keys.some((o) => o.keys[0] === k && o.area[2] > 0), { timeout: 10000 }, key);
  const [x, y, w, h] = await page.evaluate((k) =>
    kolvarin.screenKeys.keys.find((o) => o.keys[0] === k).area, key);
  await tapScreen(page, x + w / 2, y + h / 2);
}
const tapKey = async (page, key) => {
  await page.waitForSelector(`#screen-keys [data-key="${key}"]`, { timeout: 10000 });
  await page.tap(`#screen-keys [data-key="${key}"]`);
};

test('parksim\'s S by a tap on its line: a capital, as the screen spells it', async () => {
  const page = await open('parksim', 'clock=00:00:00.00&snap-at-exit=1');
  const row = await keyRow(page, 'D');
  assert.deepEqual(row.slice(0, 3), ['D am Drucker', 'S am Bildschirm', '1 Einzelschritt']);
  await tapWord(page, 'S');
  await page.waitForFunction(() => kolvarin.data.length > 0, { timeout: 10000 });
  await page.keyboard.press('Escape');
  const got = await page.evaluate(() => kolvarin.data[0].name);
  const native = runNative(env, { program: 'parksim', keys: 'S',
    files: { 'ka_lunt.dat': require('node:fs').readFileSync(require('node:path').join(env.source, 'park', 'ka_lunt.dat')) } });
  assert.equal(got, native.data[0].name);
  await page.close();
});

test('the phone: the key row right under the screen in portrait, beside it in landscape, 44 px keys', async () => {
  for (const viewport of [phone, { ...phone, width: 844, height: 390 }]) {
    const page = await open('randtest', 'keys=' + encodeURIComponent('{wait 3000} '), viewport);
    await keyRow(page, 'R');
    const got = await page.evaluate(() => {
      const screen = document.getElementById('screen').getBoundingClientRect();
      const keys = document.getElementById('touch-keys').getBoundingClientRect();
      const buttons = [...document.querySelectorAll('#touch-keys button')].map((b) => b.getBoundingClientRect());
      return { screen: [screen.x, screen.y, screen.width, screen.height],
        keys: [keys.x, keys.y, keys.width, keys.height], height: innerHeight, width: innerWidth,
        smallest: [Math.min(...buttons.map((b) => b.width)), Math.min(...buttons.map((b) => b.height))] };
    });
    const label = `${viewport.width} x ${viewport.height}`;
    assert.ok(got.smallest[0] >= 44 && got.smallest[1] >= 44, `${label}: ${got.smallest}`);
    if (viewport.height > viewport.width) {
      assert.ok(Math.abs(got.keys[1] - (got.screen[1] + got.screen[3])) <= 1, `${label}: ${JSON.stringify(got)}`);
      assert.ok(got.keys[3] <= got.height / 4 + 0.5, `${label}: ${got.keys[3]}`);
      assert.ok(got.screen[2] >= 0.95 * got.width, label);
    } else {
      // The screen takes the height; the key row beside it covers none of it.
      assert.ok(got.screen[3] >= 0.95 * got.height, `${label}: ${JSON.stringify(got)}`);
      assert.ok(got.keys[0] >= got.screen[0] + got.screen[2] - 1, `${label}: ${JSON.stringify(got)}`);
    }
    await page.close();
  }
});

test('Ctrl+C copies the screen as text and the program goes on; F5 reaches the browser', async () => {
  const context = await browser.createBrowserContext();
  await context.overridePermissions(url.replace(/\/[^/]*$/, ''), ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 900 });
  await page.goto(`${url}parksim.html?keys=${encodeURIComponent('{snap}')}`);
  await page.waitForFunction(() => window.kolvarin && kolvarin.snapshots.length === 1, { timeout: 10000 });
  await page.evaluate(() => {
    window.prevented = {};
    window.addEventListener('keydown', (e) => { window.prevented[e.key] = e.defaultPrevented; });
  });
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyC');
  await page.keyboard.up('Control');
  await page.waitForFunction(() => kolvarin.copied !== null, { timeout: 10000 });
  const clipboard = await page.evaluate(() => navigator.clipboard.readText());
  const snapshot = await page.evaluate(() => kolvarin.snapshots[0].text);
  const rows = snapshot.split('\n').slice(3, 28).map((r) => r.trimEnd());
  assert.equal(clipboard, rows.join('\n') + '\n');
  assert.equal(await page.evaluate(() => kolvarin.exitCode), null, 'the program goes on');
  await page.evaluate(() => {
    // Keep the page from reloading: only whether the page let the key pass counts.
    window.addEventListener('keydown', (e) => { if (e.key === 'F5' || e.key === 'r') window.reached = e.key; });
  });
  await page.keyboard.press('F5');
  assert.equal(await page.evaluate(() => window.prevented.F5), false);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyR');
  await page.keyboard.up('Control');
  await page.keyboard.press('S');
  await page.waitForFunction(() => kolvarin.exitCode !== null, { timeout: 10000 });
  await context.close();
});
