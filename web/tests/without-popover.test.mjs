// The result line's menu in an engine from before popovers (Chrome 113,
// Firefox 124, Safari 16 and before), reproduced in Chromium before the
// page's scripts run: hidden at load and covering nothing, opened and closed
// by the mouse and the keys, and no key throwing.
import { afterEach, beforeEach, test } from 'node:test';
import assert from 'node:assert/strict';
import { fillEveryField, openPage, siteAndBrowser } from './harness.mjs';

// What such an engine does with what the page relies on: no popover methods
// or property, ':popover-open' an unknown selector that throws, and the
// attribute a plain one that neither hides nor places its element.
function withoutPopovers() {
  for (const name of ['showPopover', 'hidePopover', 'togglePopover', 'popover']) {
    delete HTMLElement.prototype[name];
  }
  for (const type of [Element, Document]) {
    for (const name of ['matches', 'closest', 'querySelector', 'querySelectorAll']) {
      const own = type.prototype[name];
      if (own) {
        type.prototype[name] = function (selectors, ...rest) {
          if (String(selectors).includes(':popover-open')) {
            throw new DOMException(`'${selectors}' is not a valid selector.`, 'SyntaxError');
          }
          return own.call(this, selectors, ...rest);
        };
      }
    }
  }
  const plain = new CSSStyleSheet();
  plain.replaceSync(`:where([popover]:not([hidden])) {
    display: block; position: static; inset: auto; width: auto; height: auto; margin: 0;
    border: none; padding: 0; overflow: visible; color: inherit; background: none;
  }`);
  document.adoptedStyleSheets = [plain];
}

const site = siteAndBrowser();
let context;
let page;
let problems;
const open = async (viewport) => {
  ({ context, page, problems } = await openPage(site.browser, site.server.url, { init: withoutPopovers, viewport }));
};
beforeEach(() => open());
afterEach(async () => {
  await context.close();
});

// The menu's box, whether it shows, and which controls of the window in
// view are hidden under it: a control's centre must not hit the menu, as a
// click there would.
const look = () =>
  page.evaluate(() => {
    const menu = document.getElementById('ResultMenu');
    const covered = [];
    for (const control of document.querySelectorAll('#Form1 > [id]')) {
      const box = control.getBoundingClientRect();
      const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      if (box.width > 0 && menu.contains(hit)) {
        covered.push(control.id);
      }
    }
    const box = menu.getBoundingClientRect();
    const line = document.getElementById('Label1').getBoundingClientRect();
    const last = [...menu.querySelectorAll('[role="menuitem"]')].at(-1).getBoundingClientRect();
    const onTop = menu.contains(document.elementFromPoint(last.left + 4, last.top + last.height / 2));
    return {
      shown: menu.checkVisibility(),
      // To the pixel: the place is given in CSS pixels, laid out in finer units.
      box: { left: Math.round(box.left), top: Math.round(box.top) },
      size: { width: menu.offsetWidth, height: menu.offsetHeight },
      room: { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight },
      belowLine: { left: Math.round(line.left), top: Math.round(line.bottom) },
      onTop,
      covered,
      focus: document.activeElement.id,
      expanded: document.getElementById('OpenResultMenu').getAttribute('aria-expanded') === 'true',
    };
  });

test('the engine is one without popovers', async () => {
  const engine = await page.evaluate(() => {
    const probe = document.createElement('div');
    probe.setAttribute('popover', 'manual');
    document.body.append(probe);
    let throws = false;
    try {
      probe.matches(':popover-open');
    } catch {
      throws = true;
    }
    return { api: 'showPopover' in probe, display: getComputedStyle(probe).display, throws };
  });
  assert.deepEqual(engine, { api: false, display: 'block', throws: true });
});

test('the menu is hidden at load and covers nothing', async () => {
  const shown = await look();
  assert.equal(shown.shown, false);
  assert.deepEqual(shown.covered, []);
});

// Where the menu opens for a point: there, or moved in as far as it must
// to show whole.
const placedAt = (point, shown) => ({
  left: Math.min(point.left, shown.room.width - shown.size.width),
  top: Math.min(point.top, shown.room.height - shown.size.height),
});

// As wide as the window, whose steps then open below it, where the menu
// opens too; and narrower, the window stacked with its result line at the
// foot of the screen, where the menu opens above the point.
for (const width of [600, 400]) {
  test(`a right click, Shift+F10 and the menu key open it; Esc and a click elsewhere close it (${width} px)`, async () => {
    await context.close();
    await open({ width, height: 700 });
    await fillEveryField(page, '0');
    await page.click('#Button1');
    const line = await page.locator('#Label1').boundingBox();
    const at = { x: Math.round(line.x + 3), y: Math.round(line.y + 4) };
    await page.mouse.click(at.x, at.y, { button: 'right' });
    let shown = await look();
    assert.deepEqual(shown.box, placedAt({ left: at.x, top: at.y }, shown), 'at the pointer');
    assert.equal(shown.shown, true);
    assert.equal(shown.expanded, true, 'the ⋮ button says so');
    assert.equal(shown.onTop, true);
    assert.equal(shown.focus, 'CopyResult');
    await page.keyboard.press('ArrowDown');
    assert.equal((await look()).focus, 'ShowSteps');
    await page.keyboard.press('Escape');
    shown = await look();
    assert.equal(shown.shown, false);
    assert.equal(shown.expanded, false);
    assert.equal(shown.focus, 'Button1', 'the focus goes back');
    assert.deepEqual(shown.covered, []);

    for (const keys of ['Shift+F10', 'ContextMenu']) {
      await page.focus('#Edit5');
      await page.keyboard.press(keys);
      shown = await look();
      assert.equal(shown.shown, true, keys);
      assert.deepEqual(shown.box, placedAt(shown.belowLine, shown), keys);
      await page.mouse.click(5, 690);
      assert.equal((await look()).shown, false, `${keys}: a click elsewhere`);
    }

    // Chosen by the keys, above a side window already open.
    await page.keyboard.press('F1');
    await page.focus('#Edit5');
    await page.keyboard.press('Shift+F10');
    assert.equal((await look()).onTop, true, 'above the steps');
    await page.keyboard.press('End');
    await page.keyboard.press('Enter');
    assert.equal((await look()).shown, false);
    assert.equal(await page.evaluate(() => document.getElementById('Help').open), true);
    assert.deepEqual(problems, []);
  });
}

test('keys in the window throw nothing', async () => {
  await page.focus('#Edit1');
  for (const keys of ['1', 'Tab', 'Control+A', 'Delete', 'Shift+Tab', 'Control+Shift+C', 'F1', 'Escape', 'Enter']) {
    await page.keyboard.press(keys);
  }
  await page.focus('#Button1');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Escape');
  assert.deepEqual(problems, []);
});
