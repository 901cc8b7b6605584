// The language in the browser: the URL's lang, else the last choice, else
// the browser's first language; the switch restarts the program in the other
// language and the page's own texts follow. A browser of its own: the choice
// is kept in its storage.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { prerequisites, runNative, runPage } = require('./support.js');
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

const MENU = '{wait 3000}x{snap}q';

test('lang=en gives the English main menu, the same as the native --lang=en', async () => {
  for (const lang of ['en', 'de']) {
    const run = { program: 'randtest', keys: MENU, lang };
    const native = runNative(env, run);
    const { result, page } = await runPage(browser, url, run);
    const bar = await page.$eval('#full-screen', (b) => b.textContent);
    await page.close();
    assert.equal(result.exitCode, native.code, lang);
    assert.equal(result.snapshots[0].text, native.snapshots[0].text, `the ${lang} menu`);
    assert.equal(bar, lang === 'en' ? 'Full screen' : 'Vollbild');
  }
  const english = runNative(env, { program: 'randtest', keys: MENU, lang: 'en' });
  assert.match(english.snapshots[0].text, /MAIN MENU/);
});

test('the switch says so, restarts the program in the other language and is remembered', async () => {
  const page = await browser.newPage();
  await page.goto(`${url}randtest.html?clock=00:00:00.00`);
  await page.waitForFunction('window.kolvarin && window.kolvarin.ready', { timeout: 10000 });
  assert.equal(await page.evaluate(() => kolvarin.language), 'de', 'the browser\'s German');
  await page.select('#language', 'en');
  const said = await page.$eval('#notice', (n) => ({ hidden: n.hidden, text: n.textContent }));
  assert.equal(said.hidden, false);
  assert.match(said.text, /startet jetzt neu, auf Englisch/);
  await page.waitForFunction(() => kolvarin.language === 'en' && kolvarin.ready, { timeout: 10000 });
  // The restarted program's title leads to the English menu.
  await new Promise((resolve) => setTimeout(resolve, 3000));
  await page.keyboard.press('x');
  await page.waitForFunction(() => /MAIN MENU/.test(kolvarin.snapshot().text), { timeout: 10000 });
  const after = await page.evaluate(() => ({
    bar: document.getElementById('data').textContent,
    htmlLang: document.documentElement.lang, url: location.search,
  }));
  assert.equal(after.bar, 'Data');
  assert.equal(after.htmlLang, 'en');
  assert.match(after.url, /lang=en/);
  await page.close();

  // Another page without lang= keeps the choice, the launch page too.
  const other = await browser.newPage();
  await other.goto(`${url}parksim.html`);
  await other.waitForFunction('window.kolvarin && window.kolvarin.ready', { timeout: 10000 });
  assert.equal(await other.evaluate(() => kolvarin.language), 'en');
  assert.equal(await other.$eval('#file-name', (n) => n.textContent), 'ka_lunt.dat (example)');
  await other.goto(`${url}index.html`);
  const launchPage = await other.evaluate(() => ({
    chosen: document.getElementById('language').value,
    links: [...document.querySelectorAll('a.program')].map((a) => new URL(a.href).search),
    lead: document.querySelector('main p').textContent,
  }));
  assert.equal(launchPage.chosen, 'en');
  assert.deepEqual(launchPage.links, ['?lang=en', '?lang=en', '?lang=en']);
  assert.match(launchPage.lead, /^Three teaching programs/);
  // Back to German on the launch page.
  await other.select('#language', 'de');
  assert.match(await other.$eval('main p', (p) => p.textContent), /^Drei Lernprogramme/);
  await other.close();
});
