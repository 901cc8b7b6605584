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

// The key row's buttons ("KEY word") once they are the expected ones; on a
// timeout the row as it stands, for a readable failure instead of a hang.
async function expectRow(page, expected, label) {
  try {
    await page.waitForFunction((want) => JSON.stringify([...document.querySelectorAll(
      '#screen-keys button')].map((b) => b.textContent)) === want, { timeout: 10000 },
    JSON.stringify(expected));
  } catch (error) {
    if (error.name !== 'TimeoutError') throw error;
  }
  const row = await page.$$eval('#screen-keys button', (buttons) => buttons.map((b) => b.textContent));
  assert.deepEqual(row, expected, label);
}
// The current screen's text once it holds the given text.
async function screenShows(page, text, label) {
  try {
    await page.waitForFunction((t) => {
      const snap = kolvarin.snapshot();
      return snap && snap.text.includes(t);
    }, { timeout: 10000 }, text);
  } catch (error) {
    if (error.name !== 'TimeoutError') throw error;
  }
  const shown = await page.evaluate(() => kolvarin.snapshot().text.split('\n')
    .filter((l) => !/^[0-9a-f]{160}$/.test(l)).join('\n'));
  assert.ok(shown.includes(text), `${label}: no "${text}" on\n${shown}`);
}

const MAIN_MENU = ['R Runtest', 'P Pokertest', 'Q Quit/Ende', '↑', '↓', 'Enter'];
const RUN_MENU = ['W Worum geht\'s ?', 'E Einzelne Versuche', 'A Auswertung von mehreren Versuchen',
  'G Gesetz der großen Zahlen', 'Q Quit', '↑', '↓', 'Enter'];
const FIELD = ['Enter', '⌫ Löschen', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'];
const POKER_MENU = ['T Tabelle', 'D Diagramm', 'C Chi-Quadrat-Test', 'N Neue Versuchszahl',
  'Z Zufallsgenerator wählen', 'Q Quit', '↑', '↓', 'Enter'];
const TRIAL_OR_MENU = ['V Versuch', 'M Menü'];

test('the run test and the poker test by taps alone: on the screen and on the key row', async () => {
  const page = await open('randtest', 'clock=00:00:00.00');
  await expectRow(page, ['Enter'], 'the title');
  // A key during the title's animation ends only the animation, as on the
  // keyboard: the title then waits for another, a tap anywhere on it. (A
  // walk that taps once at the first frame waits for the menu in vain.)
  await tapScreen(page, 320, 100);
  await screenShows(page, 'Tastendruck', 'the title');
  await tapScreen(page, 320, 100);
  await expectRow(page, MAIN_MENU, 'the main menu');
  await tapWord(page, 'R');
  await expectRow(page, RUN_MENU, 'the run test\'s menu');
  await tapWord(page, 'E');
  await expectRow(page, ['V Versuch', 'E Ende/Grafik'], 'single experiments');
  for (let n = 1; n <= 3; ++n) {
    await screenShows(page, `n = ${n}`, `single experiment ${n}`);
    await tapKey(page, 'V');
  }
  await screenShows(page, 'n = 4', 'single experiment 4');
  await tapWord(page, 'E');
  await screenShows(page, 'Weiter->RETURN', 'the single experiments\' chart');
  await expectRow(page, ['Enter Weiter'], 'the single experiments\' chart');
  await tapWord(page, 'Enter');
  await expectRow(page, RUN_MENU, 'the run test\'s menu again');
  await tapWord(page, 'A');
  await expectRow(page, FIELD, 'many experiments: how many');
  for (const key of ['1', '0', '0', 'Backspace', '0', 'Enter']) await tapKey(page, key);
  await screenShows(page, 'n = 100', 'many experiments\' chart');
  await expectRow(page, TRIAL_OR_MENU, 'many experiments\' chart');
  await tapWord(page, 'M');
  await expectRow(page, RUN_MENU, 'the run test\'s menu after the chart');
  await tapWord(page, 'Q');
  await expectRow(page, MAIN_MENU, 'the main menu again');
  await tapWord(page, 'P');
  await expectRow(page, FIELD, 'the poker test: how many');
  for (const key of ['1', '0', '0', 'Enter']) await tapKey(page, key);
  await screenShows(page, 'Versuchsanzahl N=100', 'the poker test\'s menu');
  await expectRow(page, POKER_MENU, 'the poker test\'s menu');
  await tapWord(page, 'T');
  await screenShows(page, 'full house', 'the poker test\'s table');
  await expectRow(page, TRIAL_OR_MENU, 'the poker test\'s table');
  await tapKey(page, 'M');
  await expectRow(page, POKER_MENU, 'the poker test\'s menu again');
  await tapWord(page, 'C');
  await screenShows(page, 'Freiheitsgrad', 'the chi-square test');
  await expectRow(page, TRIAL_OR_MENU, 'the chi-square test');
  await tapWord(page, 'M');
  await expectRow(page, POKER_MENU, 'the poker test\'s menu at last');
  await tapKey(page, 'Q');
  await expectRow(page, MAIN_MENU, 'the main menu at last');
  await tapWord(page, 'Q');
  await exited(page);
  assert.equal(await page.evaluate(() => kolvarin.exitCode), 0);
  assert.deepEqual(await page.$$eval('#screen-keys button', (b) => b.length), 0, 'no keys once ended');
  assert.deepEqual(page.pageErrors, []);
  await page.close();
});

// The canvas as frame pixels, each compared with the snapshot's colour:
// { differences, first } (the first differing pixel).
function canvasAgainst(page, snapshot) {
  return page.evaluate((pixels64, palette, width, height) => {
    const expected = Uint8Array.from(atob(pixels64), (c) => c.charCodeAt(0));
    const canvas = document.getElementById('canvas');
    const { preScaleX, preScaleY } = kolvarin.fit;
    if (canvas.width !== width * preScaleX || canvas.height !== height * preScaleY) {
      return { differences: -1, first: `canvas ${canvas.width}x${canvas.height}` };
    }
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let differences = 0, first = null;
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const o = 4 * (y * preScaleY * canvas.width + x * preScaleX);
        const want = palette[expected[y * width + x]];
        const got = [data[o], data[o + 1], data[o + 2]];
        if (got.some((v, i) => v !== want[i])) {
          ++differences;
          first = first || `(${x}, ${y}) is ${got} against ${want}`;
        }
      }
    }
    return { differences, first };
  }, Buffer.from(snapshot.pixels).toString('base64'), snapshot.palette, snapshot.width, snapshot.height);
}

test('after the end the screen shows the last frame the program drew, without a cursor', async () => {
  const demandFile = require('node:fs').readFileSync(require('node:path').join(env.source, 'park', 'ka_lunt.dat'));
  // randtest clears the screen as it ends (a blank end snapshot); parksim's
  // "d" ends it on its menu, where the cursor stood in the field.
  for (const [program, keys] of [['randtest', '{wait 3000} q'], ['parksim', 'd']]) {
    const native = runNative(env, { program, keys, files: { 'ka_lunt.dat': demandFile } });
    assert.equal(native.code, 0, program);
    const end = native.snapshots[native.snapshots.length - 1];
    const page = await open(program, 'clock=00:00:00.00&snap-at-exit=1&keys=' + encodeURIComponent(keys),
      { width: 1280, height: 900 });
    await exited(page);
    // At once and after a blink's time: nothing is drawn over it any more.
    for (const when of ['at the end', 'a second later']) {
      const got = await canvasAgainst(page, end);
      assert.equal(got.differences, 0, `${program} ${when}: ${got.first}`);
      await new Promise((resolve) => setTimeout(resolve, 1000));
    }
    assert.deepEqual(page.pageErrors, [], program);
    await page.close();
  }
});

test('a page restored from the back-forward cache starts its program afresh and takes keys', async () => {
  const page = await open('randtest', 'clock=00:00:00.00&keys=' + encodeURIComponent('{wait 3000} '),
    { width: 1280, height: 900 });
  await screenShows(page, 'HAUPTMENÜ', 'before leaving');
  await page.evaluate(() => {
    // Kept by the back-forward cache only: a new load has no such mark.
    window.before = kolvarin.starts;
    window.addEventListener('pageshow', (event) => { window.persisted = event.persisted; });
  });
  await page.goto(`${url}index.html`);
  // A restore fires no load event: the navigation counts as done once the
  // page's own pageshow has come.
  await Promise.all([
    page.waitForFunction(() => window.kolvarin && window.before !== undefined &&
      kolvarin.starts > window.before && kolvarin.ready, { timeout: 15000 }).catch(() => {}),
    page.goBack(),
  ]);
  const after = await page.evaluate(() => ({ before: window.before, starts: kolvarin.starts,
    ready: kolvarin.ready }));
  assert.ok(after.before !== undefined, 'the page came from the cache, not a new load');
  assert.ok(after.starts > after.before && after.ready, `no new start: ${JSON.stringify(after)}`);
  // The navigation's timing entry stays the first load's: pageshow says it.
  assert.equal(await page.evaluate(() => window.persisted), true, 'restored from the cache');
  // Afresh: the title with its script's first key again, then the menu by a key.
  await screenShows(page, 'HAUPTMENÜ', 'after the return');
  await page.keyboard.press('q');
  await exited(page);
  assert.equal(await page.evaluate(() => kolvarin.exitCode), 0);
  assert.deepEqual(page.pageErrors, []);
  await page.close();
});
