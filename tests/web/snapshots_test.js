// The browser edition against the native headless programs: for the same
// script and --clock every snapshot (text and picture), the exit code and
// standard error are the same, on a walk through every screen of the three
// programs.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { prerequisites, runNative, runPage, firstPixelDifference } = require('./support.js');
const { serve } = require('./server.js');
const { launch } = require('./browser.js');

const env = prerequisites();
const demandFile = fs.readFileSync(path.join(env.source, 'park', 'ka_lunt.dat'));

// The title's animation takes two seconds: the first key waits until it is
// over, on virtual time natively and on real time in the browser, where a
// loaded machine draws it more slowly: the wait leaves three times that.
const STAT_WALK =
  '{wait 6000}{snap} r{snap}w{snap} e{snap}r{snap}VVV{snap}e{snap}{Enter}{snap}' +
  'a1000{Enter}{snap}v{snap}m{snap}g{snap}m{snap}q{snap}' +
  'p1000{Enter}{snap}t{snap}v{snap}m{snap}d{snap}v{snap}m{snap}c{snap}v{snap}m{snap}' +
  'n500{Enter}{snap}z{snap}s{snap}q{snap}q';

const RUNS = [
  { name: 'randtest: every screen, busy notices too', program: 'randtest', keys: STAT_WALK, snapUpdates: true },
  { name: 'randmono: every screen', program: 'randmono', keys: STAT_WALK },
  {
    name: 'randtest on EGA: title, histogram, diagram', program: 'randtest', graphics: 'ega',
    keys: '{wait 6000}{snap}x{snap}r{snap}a100{Enter}{snap}m{snap}qp100{Enter}d{snap}mqq',
  },
  {
    name: 'randtest without graphics: the error and its exit code', program: 'randtest', graphics: 'none',
    keys: '{snap}x{snap}r{snap}a100{Enter}{snap}qq',
  },
  {
    name: 'randtest, another clock: other random numbers', program: 'randtest', clock: '13:37:42.17',
    keys: '{wait 3000} re{snap}VV{snap}E{Enter}a50{Enter}{snap}mqp30{Enter}t{snap}mqq',
  },
  { name: 'parksim: menu and the list on the screen', program: 'parksim', keys: '{snap}S', files: { 'ka_lunt.dat': demandFile } },
  // The slower speeds and the single steps wait seconds between the levels
  // drawn, in real time in the browser: the fastest run shows the same screen.
  {
    name: 'parksim: the year at the fastest speed', program: 'parksim', keys: '5{snap}x',
    files: { 'ka_lunt.dat': demandFile },
  },
  {
    name: 'parksim: the list to the printer', program: 'parksim', keys: 'D',
    files: { 'ka_lunt.dat': demandFile }, nativeArgs: ['--printer=-'],
  },
  {
    name: 'parksim: a key that ends it at once', program: 'parksim', keys: 'd',
    files: { 'ka_lunt.dat': demandFile },
  },
];

let server, url, browser;
test.before(async () => {
  ({ server, url } = await serve(env.site));
  browser = await launch();
});
test.after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

for (const run of RUNS) {
  test(run.name, async () => {
    const native = runNative(env, run);
    assert.ok(native.snapshots.length > 0, 'the native run takes snapshots');
    const { result, page } = await runPage(browser, url, run);
    await page.close();
    assert.deepEqual(result.pageErrors, []);
    assert.equal(result.exitCode, native.code, 'exit code');
    assert.equal(result.stderr, native.stderr, 'standard error');
    assert.equal(result.snapshots.length, native.snapshots.length, 'number of snapshots');
    native.snapshots.forEach((expected, i) => {
      const got = result.snapshots[i];
      assert.equal(got.text, expected.text, `text of snapshot ${i + 1}`);
      assert.equal(firstPixelDifference(got, expected), null, `picture of snapshot ${i + 1}`);
    });
  });
}
