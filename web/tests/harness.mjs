// What every page test needs: the built site served on 127.0.0.1 by a tiny
// static server that notes each file it serves, a headless browser (Debian's
// Chromium driven through playwright-core, or Debian's Firefox ESR through
// puppeteer-core over WebDriver BiDi), and the window's description.
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { mkdtemp, readFile, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import puppeteer, { Browser as PuppeteerBrowser, Page as PuppeteerPage } from 'puppeteer-core';

const here = fileURLToPath(new URL('.', import.meta.url));

export const siteDir = resolve(process.env.FIZIKA_SITE ?? join(here, '../../build-web/site'));

// The window as the core describes it (caption, size, every control, each
// quantity's field and marker), written by make_page beside the site. The
// tests take every control and count from it.
export const described = JSON.parse(
  readFileSync(resolve(process.env.FIZIKA_WINDOW ?? join(here, '../../build-web/web/window.json')), 'utf8'),
);
const countOf = (kind) => described.controls.filter((control) => control.kind === kind).length;
export const editCount = countOf('Edit');
export const boxCount = countOf('CheckBox');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.woff2': 'font/woff2',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};

// Serves a folder (siteDir, or `root` once set) as a static host does: a
// folder's address without its final slash is redirected to it, and a file
// the browser already holds is answered 304, with no body. `served` lists
// the path of every body sent.
export async function startServer() {
  const host = { root: siteDir, served: [] };
  const server = createServer(async (request, response) => {
    const { pathname, search } = new URL(request.url, 'http://x');
    const path = decodeURIComponent(pathname);
    const root = host.root;
    let file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      if ((await stat(file)).isDirectory()) {
        if (!path.endsWith('/')) {
          response.writeHead(301, { Location: `${pathname}/${search}` }).end();
          return;
        }
        file = join(file, 'index.html');
      }
      const { mtimeMs, size } = await stat(file);
      const tag = `"${Math.round(mtimeMs * 1000).toString(16)}-${size.toString(16)}"`;
      const headers = { ETag: tag, 'Cache-Control': 'no-cache' };
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, headers).end();
        return;
      }
      const body = await readFile(file);
      host.served.push(path);
      response.writeHead(200, { ...headers, 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  host.url = `http://127.0.0.1:${server.address().port}/`;
  host.close = () => new Promise((done) => server.close(done));
  return host;
}

const launchOptions = {
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  chromiumSandbox: false,
  args: [
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
  ],
};

// The engines the tests shared by both run in.
export const engines = ['chromium', 'firefox'];

// puppeteer-core brings no browser of its own and gives every launch a
// fresh temporary profile.
const firefoxOptions = {
  browser: 'firefox',
  executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
  headless: true,
  protocol: 'webDriverBiDi',
};

// A fresh profile each time: playwright-core gives every launch a temporary
// user data directory of its own, and each context is a private one.
export function launchBrowser(engine = 'chromium') {
  return engine === 'firefox' ? puppeteer.launch(firefoxOptions) : chromium.launch(launchOptions);
}

// The site's server and one browser for all the tests of a file: started
// before the first, closed after the last.
export function siteAndBrowser(engine = 'chromium') {
  const site = { server: undefined, browser: undefined };
  before(async () => {
    site.server = await startServer();
    site.browser = await launchBrowser(engine);
  });
  after(async () => {
    await site.browser?.close();
    await site.server?.close();
  });
  return site;
}

// A browser with an ordinary (not private) profile in a new folder, for
// what a private window cannot do, such as installing the page as an app.
export async function launchWithProfile(options = {}) {
  const profile = await mkdtemp(join(tmpdir(), 'fizika-profile-'));
  const context = await chromium.launchPersistentContext(profile, { ...launchOptions, ...options });
  const close = context.close.bind(context);
  context.close = async () => {
    await close();
    await rm(profile, { recursive: true, force: true });
  };
  return context;
}

// A page of a new private context in that locale, loaded and ready to
// click, in either engine; `init` runs in it before the page's own scripts,
// and `problems` gathers its page errors and its console's errors and
// warnings. Firefox takes the locale, the viewport and `init`.
export async function openPage(
  browser,
  url,
  { locale = 'ru-RU', viewport = { width: 1024, height: 700 }, init, ...more } = {},
) {
  const problems = [];
  let context;
  let page;
  if (browser instanceof PuppeteerBrowser) {
    context = await browser.createBrowserContext();
    // The language the page reads, as a user's Firefox set to it gives it.
    await browser.connection.send('emulation.setLocaleOverride', { locale, userContexts: [context.id] });
    page = await context.newPage();
    await page.setViewport(viewport);
    if (init) {
      await page.evaluateOnNewDocument(init);
    }
  } else {
    context = await browser.newContext({ locale, viewport, ...more });
    if (init) {
      await context.addInitScript(init);
    }
    page = await context.newPage();
  }
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    // Puppeteer calls a warning "warn".
    if (['error', 'warning', 'warn'].includes(message.type())) {
      problems.push(`console ${message.type()}: ${message.text()}`);
    }
  });
  await page.goto(url);
  await page.waitForSelector('body[data-ready="1"]');
  return { context, page, problems };
}

// What a user does to a page, the same in either engine: Playwright's page
// (Chromium) or Puppeteer's (Firefox). Keys are named as Playwright names
// them: "Control+A", "Space".
export function userOf(page) {
  if (!(page instanceof PuppeteerPage)) {
    return {
      evaluate: (fn, arg) => page.evaluate(fn, arg),
      click: (selector, options) => page.click(selector, options),
      press: (keys) => page.keyboard.press(keys),
      type: (text) => page.keyboard.type(text),
      insertText: (text) => page.keyboard.insertText(text),
      fill: (selector, text) => page.fill(selector, text),
      focus: (selector) => page.focus(selector),
      // At the element's place, whatever lies over it.
      mouseClick: async (selector) => {
        const box = await page.locator(selector).boundingBox();
        await page.mouse.click(box.x + 5, box.y + 5);
      },
      // The id of what a screen reader finds by that role and name.
      idOfRole: (role, name) => page.getByRole(role, { name, exact: true }).getAttribute('id'),
    };
  }
  const key = (name) => ({ Space: ' ' })[name] ?? (/^[A-Z]$/.test(name) ? name.toLowerCase() : name);
  return {
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    click: (selector, options) => page.click(selector, options),
    press: async (keys) => {
      const names = keys.split('+').map(key);
      for (const name of names.slice(0, -1)) {
        await page.keyboard.down(name);
      }
      await page.keyboard.press(names.at(-1));
      for (const name of names.slice(0, -1).reverse()) {
        await page.keyboard.up(name);
      }
    },
    type: (text) => page.keyboard.type(text),
    // As Puppeteer sends a character over WebDriver BiDi: the editing
    // command, which a field's length limit holds to as it does for a paste.
    insertText: (text) => page.evaluate((inserted) => document.execCommand('insertText', false, inserted), text),
    // Everything selected and replaced at once, as Playwright fills a field.
    fill: (selector, text) =>
      page.$eval(
        selector,
        (field, inserted) => {
          field.focus();
          field.select();
          document.execCommand(inserted === '' ? 'delete' : 'insertText', false, inserted);
        },
        text,
      ),
    focus: (selector) => page.focus(selector),
    mouseClick: async (selector) => {
      const box = await (await page.$(selector)).boundingBox();
      await page.mouse.click(box.x + 5, box.y + 5);
    },
    idOfRole: async (role, name) =>
      (await page.$(`::-p-aria([name="${name}"][role="${role}"])`))?.evaluate((element) => element.id),
  };
}

// The window's state as the desktop tests compare it: every field's text,
// every box's tick, the result line.
export function windowState(page) {
  return page.evaluate(
    ([edits, boxes]) => {
      const texts = [];
      const ticks = [];
      for (let n = 1; n <= edits; ++n) {
        texts.push(document.getElementById(`Edit${n}`).value);
      }
      for (let n = 1; n <= boxes; ++n) {
        ticks.push(document.getElementById(`CheckBox${n}`).checked);
      }
      return { texts, ticks, result: document.getElementById('Label1').textContent };
    },
    [editCount, boxCount],
  );
}

// The same text in every field, put there at once.
export async function fillEveryField(page, text) {
  const user = userOf(page);
  for (let n = 1; n <= editCount; ++n) {
    await user.fill(`#Edit${n}`, text);
  }
}

// Click into the field, select everything and type over it, as a user does.
export async function typeInto(page, edit, text) {
  const user = userOf(page);
  await user.click(`#Edit${edit}`);
  await user.press('Control+A');
  await user.press('Delete');
  if (text !== '') {
    await user.type(text);
  }
}
