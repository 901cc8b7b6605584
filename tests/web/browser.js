// Headless Chromium from Debian for the browser tests, through puppeteer-core
// (no browser of its own is ever downloaded).
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const CHROMIUM_CANDIDATES = ['/usr/lib/chromium/chromium', '/usr/bin/chromium'];

function chromiumPath() {
  if (process.env.KOLVARIN_CHROMIUM) return process.env.KOLVARIN_CHROMIUM;
  return CHROMIUM_CANDIDATES.find((p) => fs.existsSync(p)) || null;
}

// Starts a fresh browser with a profile of its own; close() removes it.
async function launch() {
  const puppeteer = require('puppeteer-core');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kolvarin-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`,
    // The browser's first language is the program's (it becomes LANG in the
    // module); the pages are checked in German.
    '--lang=de-DE', '--accept-lang=de-DE',
  ];
  // Chromium refuses its sandbox to root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    args,
    // The profile is ours: puppeteer must not add one of its own.
    ignoreDefaultArgs: ['--user-data-dir'],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    try {
      await close();
    } finally {
      fs.rmSync(profile, { recursive: true, force: true });
    }
  };
  return browser;
}

module.exports = { chromiumPath, launch };
