// What a waiting program page costs with its cursor blinking, measured
// alone (the test runs serially: other processes' load changes the figure).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { prerequisites } = require('./support.js');
const { serve } = require('./server.js');
const { launch } = require('./browser.js');
const { treeTicks, TICKS_PER_SECOND } = require('./measure.js');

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
  await page.goto(`${url}${program}.html${query ? '?' + query : ''}`);
  await page.waitForFunction('window.kolvarin && window.kolvarin.ready', { timeout: 10000 });
  return page;
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const snapshotCount = (page, n) =>
  page.waitForFunction((k) => window.kolvarin.snapshots.length >= k, { timeout: 30000 }, n);

// The cursor's image steps four times a second, and each step is a frame of
// headless Chromium's: about 1.5 % of a core on the test machine, against
// 0.1-0.4 % with the cursor hidden; an animation of the cursor's style (the
// compositor's frame sixty times a second) cost 2-3.7 %, painting the canvas
// for each blink 4.4 %. Nothing polls the page while it is measured.
test('a page waiting with its cursor blinking costs at most 2.7 % of a core', async (t) => {
  const context = await browser.createBrowserContext();
  const page = await open('parksim', 'keys=' + encodeURIComponent('{snap}'), { context });
  await snapshotCount(page, 1);
  assert.equal(await page.$eval('#cursor', (c) => c.hidden), false);
  // The module's hot functions are compiled again, optimised, in the first
  // seconds: that is the start's work, not the wait's.
  await sleep(5000);
  const pid = browser.process().pid;
  const before = treeTicks(pid);
  const start = process.hrtime.bigint();
  await sleep(10000);
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  const after = treeTicks(pid);
  await context.close();
  let used = 0;
  for (const kind of ['renderer', 'browser']) used += (after[kind] || 0) - (before[kind] || 0);
  const percent = (100 * used) / TICKS_PER_SECOND / seconds;
  t.diagnostic(`renderer and browser used ${percent.toFixed(2)} % of a core`);
  assert.ok(percent <= 2.7, `renderer and browser used ${percent.toFixed(2)} % of a core`);
});
