// The program pages for keyboard and screen-reader users: the focus leaves
// the screen for the bar and comes back, the screen's text is in the page
// for assistive technology, parksim's demand file says on the page what is wrong with it and how many users it
// held.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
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

async function open(program, query, { context = browser } = {}) {
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 900 });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.pageErrors = errors;
  await page.goto(`${url}${program}.html${query ? '?' + query : ''}`);
  await page.waitForFunction('window.kolvarin && window.kolvarin.ready', { timeout: 10000 });
  return page;
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const snapshotCount = (page, n) =>
  page.waitForFunction((k) => window.kolvarin.snapshots.length >= k, { timeout: 30000 }, n);
const exited = (page) => page.waitForFunction('window.kolvarin.exitCode !== null', { timeout: 30000 });
const focused = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return { id: e.id, inBar: !!e.closest('#bar'), outline: getComputedStyle(e).outlineStyle };
});

test('Shift+Tab leads from the screen to the bar, Tab from the bar\'s last control back; the focus is seen', async () => {
  const page = await open('parksim', 'keys=' + encodeURIComponent('{snap}'));
  await snapshotCount(page, 1);
  assert.equal((await focused(page)).id, 'screen', 'the screen has the focus at the start');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  const last = await focused(page);
  assert.ok(last.inBar, `Shift+Tab went to ${last.id}`);
  assert.equal(last.id, await page.evaluate(() => {
    const shown = [...document.querySelectorAll('#bar a, #bar button, #bar select')]
      .filter((e) => e.getClientRects().length > 0);
    return shown[shown.length - 1].id;
  }), 'the bar\'s last control');
  assert.notEqual(last.outline, 'none', 'the focus is seen');
  // Backwards through the whole bar and forwards again: never a key for the program.
  const barSize = await page.evaluate(() => [...document.querySelectorAll('#bar a, #bar button, #bar select')]
    .filter((e) => e.getClientRects().length > 0).length);
  for (let i = 1; i < barSize; ++i) {
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.ok((await focused(page)).inBar);
  }
  assert.equal((await focused(page)).id, 'home');
  for (let i = 1; i < barSize; ++i) await page.keyboard.press('Tab');
  assert.equal((await focused(page)).id, last.id);
  await page.keyboard.press('Tab');
  const back = await focused(page);
  assert.equal(back.id, 'screen', 'Tab after the bar\'s last control');
  assert.notEqual(back.outline, 'none');
  // No key of the walk reached the program: parksim's menu ends at any key.
  assert.equal(await page.evaluate(() => kolvarin.exitCode), null);
  // Enter on a control presses it and is no key for the program; then the
  // keys go to the program again.
  await page.focus('#data');
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('#data-panel', (e) => e.hidden), false);
  assert.equal((await focused(page)).id, 'screen');
  assert.equal(await page.evaluate(() => kolvarin.exitCode), null);
  // Tab on the screen is the PC's Tab, a key like any other for parksim's menu.
  await page.keyboard.press('Tab');
  await exited(page);
  const native = runNative(env, { program: 'parksim', keys: '{snap}{Tab}', snapAtExit: false,
    files: { 'ka_lunt.dat': fs.readFileSync(path.join(env.source, 'park', 'ka_lunt.dat')) } });
  assert.equal(await page.evaluate(() => kolvarin.exitCode), native.code);
  assert.deepEqual(await page.evaluate(() => kolvarin.snapshots.map((s) => s.text)),
    native.snapshots.map((s) => s.text));
  assert.equal(await page.$eval('#keyboard-hint', (e) => e.getClientRects().length > 0), true,
    'the line under the screen says how');
  assert.deepEqual(page.pageErrors, []);
  await page.close();
});

// What a screen reader reads of a snapshot: a text screen's rows without
// frame characters and blanks, a graphics screen's description and the
// distinct texts drawn.
function snapshotRows(text) {
  const lines = text.split('\n');
  const clean = (row) => row.replace(/[\u2500-\u259f]/g, ' ').replace(/\s+/g, ' ').trim();
  if (lines[0] === 'mode text') return { rows: lines.slice(3, 28).map(clean).filter((r) => r) };
  const texts = lines.filter((l) => l.startsWith('text ')).map((l) => clean(JSON.parse(l.slice(l.indexOf('"')))))
    .filter((t) => t && t !== '*');
  return { texts };
}

test('the screen\'s text for assistive technology follows every screen of a walk, in both languages', async () => {
  // [program, language, the walk: the keys of each step and the description
  // of the graphics screen it leads to (null: a text screen)]
  const number = (n) => [...String(n), 'Enter'];
  const walks = [
    ['randtest', 'de', [[[], 'Titel'], [['x'], 'Titelbild'], [['x'], null], [['R'], null],
      [['A', ...number(100)], 'Histogramm'], [['M'], null], [['G'], 'Gesetz der großen Zahlen'], [['M', 'Q'], null],
      [['P', ...number(100)], null], [['D'], 'Balkendiagramm'], [['M'], null]]],
    ['randtest', 'en', [[['x', 'x'], null], [['R', 'E', ...number(100)], 'histogram'], [['M', 'Q', 'P', ...number(100), 'D'],
      'bar diagram']]],
    ['parksim', 'de', [[[], null], [['5'], 'Parkplatz']]],
  ];
  const readRows = (page) => page.evaluate(() => [...document.querySelectorAll('#screen-text p')].map((p) => p.textContent));
  for (const [program, lang, steps] of walks) {
    const page = await open(program, `lang=${lang}`);
    for (const [n, [keys, description]] of steps.entries()) {
      const what = `${program} ${lang}, step ${n + 1}`;
      for (const key of keys) await page.keyboard.press(key);
      // The page's text catches up with the screen a moment after it is drawn.
      let snap, expected, read, ok = false;
      for (const until = Date.now() + 8000; !ok && Date.now() < until; await sleep(100)) {
        snap = (await page.evaluate(() => kolvarin.snapshot())).text;
        expected = snapshotRows(snap);
        read = await readRows(page);
        const all = read.slice(1).join(' ');
        ok = expected.rows ? JSON.stringify(read) === JSON.stringify(expected.rows)
          : read.length > 0 && expected.texts.every((t) => all.includes(t));
      }
      if (expected.rows) {
        assert.deepEqual(read, expected.rows, what);
        assert.equal(description, null, `${what} is a text screen`);
        continue;
      }
      const all = read.slice(1).join(' ');
      for (const t of expected.texts) assert.ok(all.includes(t), `${what}: "${t}" in ${JSON.stringify(read)}`);
      assert.ok(description && read[0].includes(description), `${what}: ${read[0]}`);
      assert.equal(await page.$eval('#canvas', (c) => c.getAttribute('aria-label')), read[0], what);
      // Reading order: top to bottom, and left to right on a line.
      const placed = new Map();
      for (const l of snap.split('\n').filter((line) => line.startsWith('text '))) {
        const [, x, y] = l.split(' ').map(Number);
        const said = JSON.parse(l.slice(l.indexOf('"'))).replace(/\s+/g, ' ').trim();
        if (said && said !== '*') placed.set(`${x} ${y} ${said}`, { x, y, said });
      }
      let at = 0;
      for (const { said } of [...placed.values()].sort((a, b) => a.y - b.y || a.x - b.x)) {
        const found = all.indexOf(said, at);
        assert.ok(found >= 0, `${what}: "${said}" after position ${at} of ${all}`);
        at = found + said.length;
      }
    }
    assert.equal(await page.$eval('#canvas', (c) => c.getAttribute('role')), 'img');
    assert.deepEqual(page.pageErrors, [], program);
    await page.close();
  }
});

test('only the rows that changed are announced, politely', async () => {
  // The run test's number field: each digit typed changes one row.
  const page = await open('randtest', 'keys=' + encodeURIComponent('{wait 3000}xxRA{snap}'));
  await snapshotCount(page, 1);
  const news = () => page.$eval('#screen-news', (e) => ({
    live: e.getAttribute('aria-live'), rows: [...e.querySelectorAll('p')].map((p) => p.textContent) }));
  // The whole screen read first, as the snapshot has it.
  const { rows } = snapshotRows(await page.evaluate(() => kolvarin.snapshots[0].text));
  await page.waitForFunction((expected) => JSON.stringify([...document.querySelectorAll('#screen-text p')]
    .map((p) => p.textContent)) === JSON.stringify(expected), { timeout: 5000 }, rows);
  await page.keyboard.press('4');
  await page.waitForFunction(() => [...document.querySelectorAll('#screen-news p')].some((p) => /4$/.test(p.textContent)));
  const announced = await news();
  assert.equal(announced.live, 'polite');
  assert.equal(announced.rows.length, 1, JSON.stringify(announced.rows));
  assert.equal(await page.$$eval('#screen-text p', (p) => p.length), rows.length,
    'the whole screen is kept, not announced');
  await page.close();
});

test('parksim\'s demand file: its fault on the page with the chosen name, the users read, Beispieldatei', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kolvarin-demand-'));
  const write = (name, text) => {
    fs.writeFileSync(path.join(dir, name), text);
    return path.join(dir, name);
  };
  const broken = write('klasse-7b.dat', '40 40 40 40 40 40 3\r\nzehn 40 40 40 40 40 3\r\n');
  const empty = write('leer.dat', '');
  const native = runNative(env, { program: 'parksim', keys: '', files: { 'ka_lunt.dat': fs.readFileSync(broken) } });
  assert.equal(native.code, 106);
  // The example holds one user a line.
  const exampleLines = fs.readFileSync(path.join(env.source, 'park', 'ka_lunt.dat'), 'latin1')
    .split('\r\n').filter((l) => l.trim()).length;

  const page = await open('parksim', 'keys=' + encodeURIComponent('{snap}'));
  const line = () => page.evaluate(() => ({
    shown: !document.getElementById('demand-line').hidden,
    text: document.getElementById('demand-text').textContent,
    example: !document.getElementById('example-file').hidden,
  }));
  await page.waitForFunction(() => !document.getElementById('demand-line').hidden);
  const example = await line();
  assert.equal(example.text, `ka_lunt.dat: ${exampleLines} Benutzer gelesen.`);
  assert.equal(example.example, false, 'the example needs no way back to it');

  const input = await page.$('#file-input');
  await input.uploadFile(broken);
  await exited(page);
  await page.waitForFunction(() => /fehlerhaft/.test(document.getElementById('demand-text').textContent));
  let got = await line();
  assert.equal(got.text, 'Die Bedarfsdatei ist fehlerhaft: klasse-7b.dat, line 2: "zehn" is not a whole number');
  assert.ok(got.example);
  assert.match(await page.evaluate(() => kolvarin.stderr), /Runtime error 106 at ReadDemandFile\./);

  // A new start keeps the chosen file, and so does a dialog cancelled.
  await page.click('#restart');
  await page.waitForFunction(() => kolvarin.exitCode !== null && kolvarin.stderr.includes('106'));
  await page.waitForFunction(() => /fehlerhaft: klasse-7b\.dat/.test(document.getElementById('demand-text').textContent));
  await page.evaluate(() => document.getElementById('file-input').dispatchEvent(new Event('cancel')));
  assert.equal(await page.$eval('#file-name', (e) => e.textContent), 'klasse-7b.dat');

  // An empty file is read as ever; the page says it held no users.
  await input.uploadFile(empty);
  await page.waitForFunction(() => document.getElementById('demand-text').textContent === 'leer.dat: 0 Benutzer gelesen.');
  assert.equal(await page.evaluate(() => kolvarin.exitCode), null);
  await page.keyboard.press('S');
  await exited(page);
  const emptyNative = runNative(env, { program: 'parksim', keys: 'S', files: { 'ka_lunt.dat': Buffer.alloc(0) } });
  assert.equal(await page.evaluate(() => kolvarin.exitCode), emptyNative.code);

  // Beispieldatei: back to the example.
  await page.click('#example-file');
  await page.waitForFunction(() => kolvarin.ready && kolvarin.exitCode === null &&
    /^ka_lunt\.dat: \d+ Benutzer/.test(document.getElementById('demand-text').textContent));
  got = await line();
  assert.equal(got.text, example.text);
  assert.equal(got.example, false);
  assert.match(await page.$eval('#file-name', (e) => e.textContent), /Beispiel/);
  assert.deepEqual(page.pageErrors, []);
  await page.close();
  fs.rmSync(dir, { recursive: true, force: true });
});
