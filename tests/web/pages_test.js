// The site's pages: no accessibility violation on any of them in either
// language, file:// without console errors and with a working home link,
// the teachers' prepared lessons ending on their screens, and the service
// worker keeping each program only once it is opened.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { prerequisites } = require('./support.js');
const { serve } = require('./server.js');
const { launch } = require('./browser.js');

const env = prerequisites();
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

let server, url, browser;
test.before(async () => {
  ({ server, url } = await serve(env.site));
  browser = await launch();
});
test.after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

const PAGES = ['index.html', 'lehrkraefte.html', 'randtest.html', 'randmono.html', 'parksim.html'];

async function violations(page) {
  await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const result = await axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] },
    });
    // A contrast axe could not decide counts too: the page's colours must be
    // checked, not skipped.
    const contrastUnknown = result.incomplete.filter((v) => v.id === 'color-contrast');
    return [...result.violations, ...contrastUnknown]
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
}

test('axe finds no violation on any page, in German and English, with the data and a file shown', async () => {
  for (const lang of ['de', 'en']) {
    for (const name of PAGES) {
      const page = await browser.newPage();
      await page.setViewport({ width: 1280, height: 900 });
      await page.goto(`${url}${name}?lang=${lang}`);
      if (name !== 'index.html' && name !== 'lehrkraefte.html') {
        await page.waitForFunction('window.kolvarin && window.kolvarin.ready', { timeout: 10000 });
        await page.waitForFunction(() => document.querySelectorAll('#screen-text p').length > 0);
      }
      assert.equal(await page.evaluate(() => document.documentElement.lang), lang);
      assert.deepEqual(await violations(page), [], `${name} in ${lang}`);
      if (name === 'parksim.html') {
        // The bar's panel and the line under the screen shown too.
        await page.click('#data');
        await page.waitForFunction(() => !document.getElementById('demand-line').hidden);
        assert.deepEqual(await violations(page), [], `${name} in ${lang} with the data panel`);
      }
      await page.close();
    }
  }
});

test('from file:// the pages log no console error and the home link opens the launch page', async () => {
  const base = `file://${path.resolve(env.site)}/`;
  for (const name of PAGES) {
    const page = await browser.newPage();
    const errors = [];
    page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(`${base}${name}`);
    if (name.startsWith('rand') || name.startsWith('park')) {
      await page.waitForFunction('window.kolvarin && window.kolvarin.ready', { timeout: 10000 });
    }
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.deepEqual(errors, [], name);
    assert.equal(await page.$('link[rel=manifest]'), null, `${name}: no manifest from file://`);
    const home = await page.$eval('a[href^="index.html"]', (a) => a.href);
    await page.goto(home);
    assert.equal(await page.$eval('h1', (h) => h.textContent), 'Kolvarin', `${name}: ${home}`);
    await page.close();
  }
});

test('every page links the teachers\' page, and the launch page says what each program is for', async () => {
  for (const name of PAGES) {
    const page = await browser.newPage();
    await page.goto(`${url}${name}?lang=de`);
    assert.ok(await page.$('a[href^="lehrkraefte.html"]'), name);
    await page.close();
  }
  const page = await browser.newPage();
  for (const [lang, words] of [['de', ['Klasse', 'Gesetz der großen Zahlen', 'einfarbig', 'Rot und Grün', 'Chi-Quadrat']],
    ['en', ['class', 'Law of large numbers', 'monochrome', 'red and green', 'chi-square']]]) {
    await page.goto(`${url}index.html?lang=${lang}`);
    const text = await page.$eval('main', (m) => m.innerText);
    for (const word of words) assert.ok(text.includes(word), `${lang}: ${word}`);
    assert.equal(await page.$eval('#offline-all', (b) => b.textContent),
      lang === 'de' ? 'Offline verfügbar machen' : 'Make available offline');
  }
  await page.close();
});

test('the teachers\' prepared lessons end on the screen they name, in both languages', async () => {
  // [lesson, what its last screen shows: a pattern of its snapshot text]
  const expected = {
    single: [/^mode text/, /Runs, max\.Länge=|runs, longest=/],
    many: [/^mode graphics/, /"(Abs\. Häufigkeiten|Absolute frequencies) der RUNS|of RUNS     n = 1000"/],
    law: [/^mode graphics/, /"(Durchschnittliche Anzahl der RUNS|Average number of RUNS)"/],
    poker: [/^mode graphics/, /"(Vergleich der Häufigkeiten|Comparison of frequencies)"/],
    chi: [/^mode text/, /unbrauchbar|useless/],
    'chi-mono': [/^mode text/, /unbrauchbar|useless/],
    week: [/^mode text/, /\d/],
    year: [/^mode graphics/, /"(Woche:|Week:)"/],
  };
  const teachers = await browser.newPage();
  for (const lang of ['de', 'en']) {
    await teachers.goto(`${url}lehrkraefte.html?lang=${lang}`);
    const links = await teachers.$$eval('.lessons li', (items) => items.map((li) => ({
      id: li.id.replace('lesson-', ''), href: li.querySelector('a').href })));
    assert.deepEqual(links.map((l) => l.id).sort(), Object.keys(expected).sort());
    for (const { id, href } of links) {
      const what = `${id} in ${lang}`;
      assert.match(href, new RegExp(`[?&]lang=${lang}(&|$)`), what);
      const page = await browser.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      // The screen the script leads to, the one the class sees.
      await page.goto(href);
      await page.waitForFunction('window.kolvarin && window.kolvarin.ready', { timeout: 10000 });
      let got = null;
      for (const until = Date.now() + 30000; Date.now() < until; await new Promise((r) => setTimeout(r, 200))) {
        got = await page.evaluate(() => ({ text: kolvarin.snapshot().text, exitCode: kolvarin.exitCode }));
        if (expected[id].every((pattern) => pattern.test(got.text))) break;
      }
      await page.close();
      for (const pattern of expected[id]) assert.match(got.text, pattern, what);
      // The weekly list on the screen is parksim's last screen: it ends there.
      assert.equal(got.exitCode === null, id !== 'week', `${what}: exit code ${got.exitCode}`);
      assert.deepEqual(errors, [], what);
    }
  }
  await teachers.close();
});

test('the service worker keeps a program only once it is opened, the rest on request', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const kept = () => page.evaluate(async () => {
    const names = await caches.keys();
    const files = [];
    for (const name of names) {
      for (const request of await (await caches.open(name)).keys()) files.push(new URL(request.url).pathname);
    }
    return files;
  });
  const has = (files, file) => files.some((f) => f.endsWith('/' + file));
  await page.goto(url);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  let files = await kept();
  assert.ok(has(files, 'index.html') && has(files, 'lehrkraefte.html'), files.join(' '));
  for (const module of ['randtest.js', 'randmono.js', 'parksim.js']) {
    assert.ok(!has(files, module), `${module} is not fetched with the launch page`);
  }
  // A program opened is kept, and runs offline; the others are not there yet.
  await page.goto(`${url}parksim.html`);
  await page.waitForFunction('window.kolvarin && window.kolvarin.ready', { timeout: 10000 });
  await page.waitForFunction(async () => {
    for (const name of await caches.keys()) {
      if (await (await caches.open(name)).match('parksim.js')) return true;
    }
    return false;
  }, { timeout: 20000 });
  files = await kept();
  assert.ok(has(files, 'parksim.html') && has(files, 'program.js'), files.join(' '));
  assert.ok(!has(files, 'randtest.js'), 'randtest is not kept before it is opened');
  await page.setOfflineMode(true);
  await page.goto(`${url}parksim.html?keys=${encodeURIComponent('{snap}{Break}')}`);
  await page.waitForFunction('window.kolvarin && window.kolvarin.exitCode !== null', { timeout: 10000 });
  assert.equal(await page.evaluate(() => kolvarin.snapshots.length), 1);
  // "Offline verfügbar machen" keeps the rest.
  await page.setOfflineMode(false);
  await page.goto(url);
  await page.click('#offline-all');
  await page.waitForFunction(() => /ohne Netz verfügbar/.test(document.getElementById('offline-status').textContent),
    { timeout: 30000 });
  files = await kept();
  for (const module of ['randtest.js', 'randmono.js', 'parksim.js']) assert.ok(has(files, module), module);
  await page.setOfflineMode(true);
  await page.goto(`${url}randmono.html?keys=${encodeURIComponent('{snap}{Break}')}`);
  await page.waitForFunction('window.kolvarin && window.kolvarin.exitCode !== null', { timeout: 10000 });
  assert.equal(await page.evaluate(() => kolvarin.snapshots.length), 1);
  await context.close();
});
