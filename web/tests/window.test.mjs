// The page as the window: what the core's description says of every
// control, checked against what Chromium lays out and does; the font, the
// focus, the keys, the first step, its own size on a wide screen and the
// accessibility of it all.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import {
  boxCount,
  described,
  editCount,
  fillEveryField,
  openPage,
  siteAndBrowser,
  typeInto,
  windowState,
} from './harness.mjs';

const site = siteAndBrowser();
const { controls, markerPairs: markers } = described;

const freshPage = (options) => openPage(site.browser, site.server.url, options);

// The caption of each control as the page shows it.
function shownControls(page) {
  return page.evaluate(() => {
    const form = document.getElementById('Form1');
    const box = form.getBoundingClientRect();
    const inner = { left: box.left + form.clientLeft, top: box.top + form.clientTop };
    const out = {};
    for (const element of form.querySelectorAll(':scope > [id]:not([popover])')) {
      const rect = element.getBoundingClientRect();
      const label = element.matches('input[type="checkbox"]')
        ? document.querySelector(`label[for="${element.id}"]`)
        : null;
      out[element.id] = {
        tag: element.tagName.toLowerCase(),
        type: element.getAttribute('type'),
        left: rect.left - inner.left,
        top: rect.top - inner.top,
        width: rect.width,
        height: rect.height,
        text: element.matches('input') ? element.value : element.textContent,
        label: label?.textContent ?? null,
        labelRect: label ? label.getBoundingClientRect().toJSON() : null,
        rect: rect.toJSON(),
        fontFamily: getComputedStyle(element).fontFamily,
        fontSize: getComputedStyle(element).fontSize,
        margin: getComputedStyle(element).margin,
        whiteSpace: getComputedStyle(element).whiteSpace,
      };
    }
    return out;
  });
}

describe('the window', () => {
  // The one pin of the window's fixed numbers. Every other check takes its
  // counts from the description, and would pass on a description that lost
  // controls.
  test('the description holds the whole window', () => {
    const kinds = {};
    for (const control of controls) {
      kinds[control.kind] = (kinds[control.kind] ?? 0) + 1;
    }
    assert.deepEqual(kinds, { Label: 4, Button: 18, Edit: 20, CheckBox: 22 });
    assert.deepEqual([described.width, described.height], [594, 498]);
  });

  test('every control stands where the core puts it, with its caption and kind', async () => {
    const { context, page, problems } = await freshPage();
    const shown = await shownControls(page);
    const tags = { Button: 'button', Edit: 'input', CheckBox: 'input', Label: 'div' };
    const types = { Button: 'button', Edit: 'text', CheckBox: 'checkbox', Label: null };
    for (const control of controls) {
      const element = shown[control.name];
      assert.ok(element, `${control.name} is missing`);
      assert.equal(element.tag, tags[control.kind], control.name);
      assert.equal(element.type, types[control.kind], control.name);
      assert.equal(element.left, control.left, `${control.name} left`);
      assert.equal(element.top, control.top, `${control.name} top`);
      assert.match(element.fontFamily, /^"DejaVu Sans Condensed"/, control.name);
      assert.equal(element.fontSize, '11px', control.name);
      if (control.kind === 'Label' && control.caption !== '') {
        // A label is as wide as its text, in one line.
        assert.equal(element.height, control.height, `${control.name} height`);
        assert.equal(element.text, control.caption, control.name);
        assert.equal(element.whiteSpace, 'pre', control.name);
        continue;
      }
      assert.equal(element.width, control.width, `${control.name} width`);
      assert.equal(element.height, control.height, `${control.name} height`);
      if (control.kind === 'CheckBox') {
        assert.equal(element.margin, '0px', control.name);
        if (control.caption !== control.name && control.caption !== '') {
          // "m=coust" and "p=coust": a label tied to the box, inside its rectangle.
          assert.equal(element.label, control.caption, control.name);
          const inside = element.labelRect;
          assert.ok(
            inside.left >= element.rect.left && inside.right <= element.rect.right &&
              inside.top >= element.rect.top && inside.bottom <= element.rect.bottom,
            `${control.name}: its caption leaves its rectangle`,
          );
        } else {
          assert.equal(element.label, null, `${control.name}: a marker shows no caption`);
        }
      } else {
        assert.equal(element.text, control.caption, control.name);
      }
    }
    // Nothing else is a control of the window; a field's heading shows only
    // where the window is stacked (phone.test.mjs).
    const described = new Set(controls.map((control) => control.name));
    const extra = Object.keys(shown).filter(
      (id) => !described.has(id) && !/^CheckBox\d+Caption$/.test(id) && !/^Edit\d+Quantity$/.test(id),
    );
    assert.deepEqual(extra, []);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('the page is titled as the window, and the window shows every control', async () => {
    const { context, page } = await freshPage();
    assert.equal(await page.title(), described.caption);
    const form = await page.evaluate(() => {
      const element = document.getElementById('Form1');
      const style = getComputedStyle(element);
      return { width: element.clientWidth, height: element.clientHeight, overflowX: style.overflowX, overflowY: style.overflowY };
    });
    assert.notEqual(form.overflowX, 'visible', 'Form1 clips its content');
    assert.notEqual(form.overflowY, 'visible', 'Form1 clips its content');
    for (const control of controls) {
      assert.ok(control.left + control.width <= form.width, `${control.name} beyond the right edge`);
      assert.ok(control.top + control.height <= form.height, `${control.name} beyond the bottom`);
    }
    // The client area of the desktop's outer size with a frame and a caption.
    assert.ok(form.width < described.width && form.height < described.height);
    await context.close();
  });

  test('the font is the site\'s own, 11 pixels, and every caption fits its control', async () => {
    const { context, page } = await freshPage();
    const fonts = await page.evaluate(async () => {
      await document.fonts.ready;
      return [...document.fonts].map((face) => ({ family: face.family, weight: face.weight, status: face.status }));
    });
    assert.ok(
      fonts.some((face) => face.family.replaceAll('"', '') === 'DejaVu Sans Condensed' && face.weight === 'normal' && face.status === 'loaded'),
      JSON.stringify(fonts),
    );
    const fits = await page.evaluate((rows) => {
      const out = [];
      for (const row of rows) {
        const element = document.getElementById(row.name);
        const holder = row.kind === 'CheckBox' ? document.querySelector(`label[for="${row.name}"]`) : element;
        if (!holder || row.caption === '' || row.caption === row.name) {
          continue;
        }
        const range = document.createRange();
        range.selectNodeContents(holder);
        const text = range.getBoundingClientRect();
        const room = holder.getBoundingClientRect();
        const style = getComputedStyle(holder);
        const inner = room.width - parseFloat(style.borderLeftWidth) - parseFloat(style.borderRightWidth);
        out.push({ name: row.name, text: text.width, room: inner, overflows: holder.scrollWidth > holder.clientWidth });
      }
      return out;
    }, controls);
    // None of the captions that show is left out.
    assert.equal(fits.length, controls.filter((row) => row.caption !== '' && row.caption !== row.name).length);
    for (const fit of fits) {
      assert.ok(fit.text <= fit.room && !fit.overflows, `${fit.name}: ${fit.text} px of text in ${fit.room}`);
    }
    await context.close();
  });

  test('starts empty with the focus on Button1; Tab walks the controls in tab order', async () => {
    const { context, page } = await freshPage();
    const state = await windowState(page);
    assert.deepEqual(state, { texts: Array(editCount).fill(''), ticks: Array(boxCount).fill(false), result: '' });
    const result = await page.evaluate(() => document.getElementById('Label1').getBoundingClientRect().toJSON());
    assert.equal(result.height, 13);
    const byTab = controls.filter((control) => control.tabOrder >= 0).sort((a, b) => a.tabOrder - b.tabOrder);
    const walked = [];
    for (let i = 0; i < byTab.length; ++i) {
      walked.push(await page.evaluate(() => document.activeElement.id));
      await page.keyboard.press('Tab');
    }
    assert.deepEqual(walked, byTab.map((control) => control.name));
    await page.keyboard.press('Shift+Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), byTab.at(-1).name);
    await context.close();
  });

  test('a field reached by Tab selects its text, a click into it does not', async () => {
    const { context, page } = await freshPage();
    await typeInto(page, 1, '300');
    await typeInto(page, 3, '29');
    await page.focus('#Button3');
    await page.keyboard.press('Tab');
    const selected = () =>
      page.evaluate(() => {
        const field = document.activeElement;
        return { id: field.id, selected: field.value.slice(field.selectionStart, field.selectionEnd) };
      });
    assert.deepEqual(await selected(), { id: 'Edit1', selected: '300' });
    await page.click('#Edit3');
    assert.deepEqual(await selected(), { id: 'Edit3', selected: '' });
    await context.close();
  });

  test('Space and Enter press a focused button', async () => {
    const { context, page } = await freshPage();
    for (const key of ['Space', 'Enter']) {
      assert.equal(await page.evaluate(() => document.activeElement.id), 'Button1');
      await page.keyboard.press(key);
      // Right after start every field is empty; the first one read fails.
      assert.equal(await page.evaluate(() => document.getElementById('ErrorBox').open), true, key);
      assert.equal(await page.textContent('#ErrorBoxText'), "'' is not a valid floating point value.");
      await page.keyboard.press('Escape');
    }
    await context.close();
  });

  test('fields and markers are named by their quantity, the result line as such', async () => {
    const { context, page } = await freshPage();
    assert.equal(markers.length, editCount, 'every field holds a quantity');
    for (const marker of markers) {
      const field = page.getByRole('textbox', { name: marker.caption, exact: true });
      assert.equal(await field.getAttribute('id'), `Edit${marker.edit}`, marker.caption);
      const box = page.getByRole('checkbox', { name: `${marker.caption}: отметка`, exact: true });
      assert.equal(await box.getAttribute('id'), `CheckBox${marker.checkBox}`, marker.caption);
    }
    const captioned = ['m=coust', 'p=coust'];
    for (const caption of captioned) {
      await page.getByRole('checkbox', { name: caption, exact: true }).click();
    }
    assert.deepEqual(
      (await windowState(page)).ticks.flatMap((ticked, i) => (ticked ? [i + 1] : [])),
      captioned.map((caption) => controls.find((control) => control.caption === caption).number),
    );
    assert.equal(await page.getByRole('status', { name: 'результат' }).getAttribute('id'), 'Label1');
    assert.equal(await page.getAttribute('#Label1', 'aria-live'), null, 'a status is polite by its role');
    await context.close();
  });

  test('first step writes 0 into the field of every ticked marker, and nothing else', async () => {
    const { context, page } = await freshPage({ locale: 'en-US' });
    await typeInto(page, 2, '0.029');
    await typeInto(page, 7, '100000');
    const ticked = markers.filter((marker) => marker.edit % 3 === 0 || marker.edit === 2);
    for (const marker of ticked) {
      await page.click(`#CheckBox${marker.checkBox}`);
    }
    await page.click('#CheckBox17');
    const before = await windowState(page);
    await page.click(`#Button${described.firstStepButton}`);
    const expected = structuredClone(before);
    for (const marker of ticked) {
      expected.texts[marker.edit - 1] = '0';
    }
    assert.deepEqual(await windowState(page), expected);
    assert.equal(await page.evaluate(() => document.getElementById('ErrorBox').open), false);
    await context.close();
  });
});

// Narrower, the window is stacked: phone.test.mjs.
describe('on a wide screen', () => {
  test('at the window\'s width or wider the window is at scale 1, with no transform', async () => {
    for (const width of [1280, 586]) {
      const { context, page } = await freshPage({ viewport: { width, height: 600 } });
      const seen = await page.evaluate(() => {
        const form = document.getElementById('Form1');
        return { transform: getComputedStyle(form).transform, width: form.getBoundingClientRect().width, client: form.offsetWidth };
      });
      assert.equal(seen.transform, 'none', `${width}`);
      assert.equal(seen.width, seen.client, `${width}`);
      await context.close();
    }
  });
});

describe('accessibility', () => {
  const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

  async function violations(page, what) {
    const found = await page.evaluate(async (source) => {
      if (!window.axe) {
        // Run as the test's own code: the page's policy allows no script
        // of another origin, and needs not.
        (0, eval)(source);
      }
      const results = await window.axe.run(document);
      return results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    }, axeSource);
    assert.deepEqual(found, [], what);
  }

  test('axe-core finds no violation in any state of the page', async () => {
    const { context, page } = await freshPage({ bypassCSP: true });
    await violations(page, 'at start');
    await fillEveryField(page, '0');
    await page.fill('#Edit7', '200000');
    await page.fill('#Edit18', '0,01');
    await page.click('#Button16');
    assert.equal(await page.textContent('#Label1'), 'работа газа равна0ДЖ');
    await violations(page, 'a result not found');
    await page.click('#Label1', { button: 'right' });
    await violations(page, 'the menu open');
    await page.keyboard.press('Escape');
    await page.keyboard.press('F1');
    await violations(page, 'the steps open');
    await page.click('#StepsHelp');
    await violations(page, 'the help open');
    await page.keyboard.press('Control+N');
    await page.keyboard.type('газ: кислород\nm = 16 г\np = 1 МПа\nV = 1,6 кг\nНайти: T');
    await page.waitForSelector('#ProblemSolution:not([aria-busy]) .error');
    await violations(page, 'the problem open, with an error and «В окно» greyed');
    await page.keyboard.press('Control+A');
    await page.keyboard.type('газ: кислород\nm = 16 г\np = 1 МПа\nV = 1,6 л\nНайти: T\n\nm = 1 кг');
    await page.waitForSelector('#ProblemSolution:not([aria-busy]) .answer');
    await violations(page, 'the problem open, one solved and one not');
    await page.fill('#Edit8', 'x');
    await page.click('#Button1');
    await violations(page, 'the error box open');
    await context.close();
  });
});
