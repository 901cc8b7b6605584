// The data behind the screens in the browser: window.kolvarin.data holds the
// same bytes as the native program's --data-dir files, and "Daten" shows the
// current screen's tables as HTML tables with their CSV to download.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { prerequisites, runNative, runPage } = require('./support.js');
const { serve } = require('./server.js');
const { launch } = require('./browser.js');

const env = prerequisites();
const demandFile = fs.readFileSync(path.join(env.source, 'park', 'ka_lunt.dat'));

let server, url, browser;
test.before(async () => {
  ({ server, url } = await serve(env.site));
  browser = await launch();
});
test.after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// RFC 4180 as the programs write it: the separator given, quoted fields with
// doubled quotes, CR LF line ends; a byte-order mark is dropped.
function readCsv(text, separator) {
  const rows = [];
  let row = [], field = '', quoted = false;
  for (let i = text.startsWith('\uFEFF') ? 1 : 0; i < text.length; ++i) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') field += text[++i];
      else if (c === '"') quoted = false;
      else field += c;
    } else if (c === '"') quoted = true;
    else if (c === separator) row.push(field), field = '';
    else if (c === '\r' && text[i + 1] === '\n') row.push(field), rows.push(row), row = [], field = '', ++i;
    else field += c;
  }
  if (field || row.length) row.push(field), rows.push(row);
  return rows;
}

const RUNS = [
  { name: 'randtest: the run test\'s histogram and the poker test\'s chi-square', program: 'randtest',
    keys: '{wait 3000}xra100{Enter}mqp100{Enter}cmqq' },
  { name: 'randtest in English: another separator, no byte-order mark', program: 'randtest', lang: 'en',
    keys: '{wait 3000}xra100{Enter}mqp100{Enter}cmqq' },
  { name: 'parksim: the weekly list', program: 'parksim', keys: 'S', files: { 'ka_lunt.dat': demandFile } },
];

for (const run of RUNS) {
  test(`window.kolvarin.data equals the native files byte for byte: ${run.name}`, async () => {
    const native = runNative(env, { ...run, snapAtExit: false });
    assert.equal(native.code, 0, native.stderr);
    assert.ok(native.data.length > 0, 'the native run publishes tables');
    const { page } = await runPage(browser, url, { ...run, snapAtExit: false });
    const data = await page.evaluate(() => kolvarin.data.map((t) => ({
      name: t.name, csv: t.csv, bytes: Array.from(t.bytes),
    })));
    await page.close();
    assert.deepEqual(data.map((t) => t.name), native.data.map((t) => t.name), 'the tables, in order');
    native.data.forEach((expected, i) => {
      assert.deepEqual(Buffer.from(data[i].bytes), expected.bytes, `bytes of ${expected.name}`);
      // The text keeps the byte-order mark as U+FEFF: encoded again it is the file.
      assert.deepEqual(Buffer.from(data[i].csv, 'utf8'), expected.bytes, `text of ${expected.name}`);
    });
  });
}

test('"Daten" shows the current screen\'s tables, offers their CSV and drops them with the screen', async () => {
  const keys = '{wait 3000}xra100{Enter}mqp100{Enter}c';
  const native = runNative(env, { program: 'randtest', keys, snapAtExit: false });
  const expected = native.data.slice(-2);  // the chi-square screen's two tables
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    // The downloads' blobs, in order.
    window.downloads = [];
    const create = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      window.downloads.push(blob);
      return create(blob);
    };
  });
  await page.goto(`${url}randtest.html?clock=00:00:00.00&keys=${encodeURIComponent(keys)}`);
  await page.waitForFunction('window.kolvarin && window.kolvarin.data.length === 4', { timeout: 20000 });
  assert.ok(await page.$eval('#data-panel', (panel) => panel.hidden), 'the panel is closed at first');
  await page.click('#data');
  const shown = await page.$eval('#data-panel', (panel) => ({
    hidden: panel.hidden,
    tables: [...panel.querySelectorAll('table')].map((table) => ({
      caption: table.caption.textContent,
      header: [...table.tHead.rows[0].cells].map((cell) => [cell.tagName, cell.textContent]),
      rows: [...table.tBodies[0].rows].map((row) => [...row.cells].map((cell) => cell.textContent)),
    })),
    buttons: [...panel.querySelectorAll('button')].map((button) => button.textContent),
  }));
  assert.equal(shown.hidden, false);
  assert.deepEqual(shown.tables.map((table) => table.caption), expected.map((table) => table.name));
  expected.forEach((table, i) => {
    const [header, ...rows] = readCsv(table.bytes.toString('utf8'), ';');
    assert.deepEqual(shown.tables[i].header, header.map((name) => ['TH', name]), `header of ${table.name}`);
    assert.deepEqual(shown.tables[i].rows, rows, `cells of ${table.name}`);
  });
  assert.deepEqual(shown.buttons, ['CSV herunterladen', 'CSV herunterladen']);

  await page.click('#data-panel section:nth-of-type(2) button');
  const downloaded = await page.evaluate(async () =>
    Array.from(new Uint8Array(await window.downloads.at(-1).arrayBuffer())));
  assert.deepEqual(Buffer.from(downloaded), expected[1].bytes, 'the download is the CSV file');

  // Back to the menu: the screen's tables go with it.
  await page.keyboard.press('m');
  await page.waitForFunction(() => document.querySelectorAll('#data-panel table').length === 0,
    { timeout: 10000 });
  assert.equal(await page.evaluate(() => kolvarin.data.length), 4, 'the published tables stay in data');
  await page.close();
});
