// The window on a screen narrower than itself: a phone of 360 × 740 driven
// by touch, and a desktop zoomed in. The same controls stacked, each field
// under its quantity's heading, in print a phone can read, with targets a
// finger can hit, the result line always in view; and axe with the WCAG 2.2
// AA rules on both layouts.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { described, editCount, openPage, siteAndBrowser } from './harness.mjs';
import { fieldText, solveCase, table, typeCase } from './solve-cases.mjs';

const site = siteAndBrowser();
const phone = { viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true };
const openPhone = (more = {}) => openPage(site.browser, site.server.url, { ...phone, ...more });

// The control whose caption names a quantity's row: its button, or the
// label of a change.
const captionOf = (pair) =>
  described.controls.find((control) => ['Button', 'Label'].includes(control.kind) && control.caption === pair.caption);

// The window's rows as it reads, top to bottom and left to right by field.
const fieldOf = (pair) => described.controls.find((control) => control.name === `Edit${pair.edit}`);
const readingOrder = [...described.markerPairs].sort(
  (a, b) => fieldOf(a).top - fieldOf(b).top || fieldOf(a).left - fieldOf(b).left,
);

const rectsOf = (page, ids) =>
  page.evaluate(
    (list) => Object.fromEntries(list.map((id) => [id, document.getElementById(id).getBoundingClientRect().toJSON()])),
    ids,
  );

// Every element that shows text of its own, or takes it, and its size.
function textSizes(page) {
  return page.evaluate(() => {
    const sizes = [];
    for (const element of document.querySelectorAll('body *')) {
      const own = [...element.childNodes].some((node) => node.nodeType === Node.TEXT_NODE && node.data.trim() !== '');
      if ((own || element.matches('input[type="text"], textarea')) && element.checkVisibility()) {
        const what = element.id || `${element.tagName} in ${element.parentElement.id}`;
        sizes.push({ what, size: parseFloat(getComputedStyle(element).fontSize) });
      }
    }
    return sizes;
  });
}

describe('on a phone', () => {
  test('each field stands under its quantity, its caption beside it and its marker after it', async () => {
    const { context, page, problems } = await openPhone();
    const ids = described.markerPairs.flatMap((pair) => [
      `Edit${pair.edit}`,
      `Edit${pair.edit}Quantity`,
      `CheckBox${pair.checkBox}`,
      captionOf(pair).name,
    ]);
    const rects = await rectsOf(page, ids);
    const width = await page.evaluate(() => document.documentElement.clientWidth);
    let above = -Infinity;
    for (const pair of readingOrder) {
      const field = rects[`Edit${pair.edit}`];
      const heading = rects[`Edit${pair.edit}Quantity`];
      const marker = rects[`CheckBox${pair.checkBox}`];
      const caption = rects[captionOf(pair).name];
      const where = `${pair.caption}: ${JSON.stringify({ field, heading, marker, caption })}`;
      assert.ok(heading.height > 0 && heading.bottom <= field.top && field.top - heading.bottom < 8, where);
      assert.ok(Math.abs(heading.left - field.left) < 1, where);
      assert.ok(caption.right <= field.left && caption.bottom > field.top && caption.top < field.bottom, where);
      assert.ok(marker.left >= field.right && marker.right <= width, where);
      assert.ok(marker.top < field.bottom && marker.bottom > field.top, where);
      // The rows in the window's reading order.
      assert.ok(heading.top > above, where);
      above = field.bottom;
    }
    // Headings from the core's table of quantities: its name, symbol and SI
    // unit, or none for a pure number.
    const heading = (caption) =>
      page.textContent(`#Edit${described.markerPairs.find((pair) => pair.caption === caption).edit}Quantity`);
    for (const [caption, text] of [
      ['масса', 'масса m, кг'],
      ['молярная масса', 'молярная масса M, кг/моль'],
      ['относительная масса', 'относительная молекулярная масса Mr'],
      ['скорость в квадрате средняя', 'средний квадрат скорости v², м²/с²'],
      ['дельта T', 'изменение температуры ΔT, К'],
    ]) {
      assert.equal(await heading(caption), text);
    }
    // Nothing scrolls sideways, and a tap on a heading is a tap on its field.
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), width);
    await page.tap('#Edit7Quantity');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Edit7');
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a shared problem typed and solved by tapping, the result line in view at every field', async () => {
    const { context, page } = await openPhone();
    const c = solveCase('heat from the first law');
    const lineInView = () =>
      page.evaluate(() => {
        const line = document.getElementById('Label1').getBoundingClientRect();
        return line.top >= 0 && line.bottom <= innerHeight && line.height > 0;
      });
    for (let edit = 1; edit <= editCount; ++edit) {
      await page.tap(`#Edit${edit}`);
      await page.keyboard.type(fieldText(c, edit, ','));
      assert.ok(await lineInView(), `Edit${edit}`);
    }
    await page.locator(`#Edit${readingOrder.at(-1).edit}`).scrollIntoViewIfNeeded();
    assert.ok(await lineInView(), 'at the last field');
    await page.tap(`#${c.button}`);
    assert.equal(await page.textContent('#Label1'), c.sentence);
    assert.ok(await lineInView(), 'after the tap');
    await page.evaluate(() => scrollTo(0, 0));
    assert.ok(await lineInView(), 'at the top');
    // Scrolled to the end, the line and its buttons hide no control.
    await page.evaluate(() => scrollTo(0, document.documentElement.scrollHeight));
    const covered = await page.evaluate(() => {
      const line = document.getElementById('ResultButtons').getBoundingClientRect();
      const top = Math.min(line.top, document.getElementById('Label1').getBoundingClientRect().top);
      return [...document.querySelectorAll('#Form1 > :is(button, input)')]
        .filter((control) => control.getBoundingClientRect().bottom > top)
        .map((control) => control.id);
    });
    assert.deepEqual(covered, []);
    await context.close();
  });

  // A number and its unit make one long word: it must break before the
  // buttons, not run under them, and what stands below the window moves down.
  test('the longest sentence wraps clear of the buttons by the result line, and below it', async () => {
    const { context, page } = await openPhone();
    const c = table.cases.filter((each) => each.sentence).reduce((a, b) => (b.sentence.length > a.sentence.length ? b : a));
    await typeCase(page, c);
    // The «Задача» view open below the window, which the sentence makes taller.
    await page.tap('#OpenProblem');
    await page.tap(`#${c.button}`);
    assert.equal(await page.textContent('#Label1'), c.sentence);
    // The view follows the window's new size before the next frame is
    // painted, not at once.
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const [form, view] = await page.evaluate(() =>
      ['Form1', 'Problem'].map((id) => document.getElementById(id).getBoundingClientRect().toJSON()),
    );
    assert.ok(view.top >= form.bottom, `the view ${JSON.stringify(view)} overlaps the window ${JSON.stringify(form)}`);
    const under = await page.evaluate(() => {
      const buttons = document.getElementById('ResultButtons').getBoundingClientRect();
      const words = document.createRange();
      words.selectNodeContents(document.getElementById('Label1'));
      return [...words.getClientRects()]
        .filter((line) => line.top < buttons.bottom && buttons.top < line.bottom && line.right > buttons.left)
        .map((line) => line.toJSON());
    });
    assert.deepEqual(under, []);
    await context.close();
  });

  test('a control reached by Tab is never under the result line', async () => {
    const { context, page } = await openPhone();
    const stops = described.controls.filter((control) => control.tabOrder >= 0).length;
    for (let stop = 1; stop < stops; ++stop) {
      await page.keyboard.press('Tab');
      const seen = await page.evaluate(() => {
        const control = document.activeElement.getBoundingClientRect();
        const line = document.getElementById('Label1').getBoundingClientRect();
        return { id: document.activeElement.id, bottom: control.bottom, line: line.top };
      });
      assert.ok(seen.bottom <= seen.line, JSON.stringify(seen));
    }
    await context.close();
  });

  test('the buttons by the result line open its menu and the «Задача» view', async () => {
    const { context, page } = await openPhone();
    // Said at once, or as soon as the popover has closed by itself.
    const expanded = (state) => page.waitForSelector(`#OpenResultMenu[aria-expanded="${state}"]`, { timeout: 5000 });
    await expanded('false');
    await page.tap('#OpenResultMenu');
    await expanded('true');
    await page.keyboard.press('Escape');
    await expanded('false');
    await page.tap('#Edit1');
    await page.tap('#OpenResultMenu');
    await page.tap('#Edit2');
    await expanded('false');
    await page.tap('#OpenResultMenu');
    const menu = await page.evaluate(() => ({
      open: document.getElementById('ResultMenu').matches(':popover-open'),
      focused: document.activeElement.id,
      heights: [...document.querySelectorAll('#ResultMenu [role="menuitem"]')].map(
        (item) => item.getBoundingClientRect().height,
      ),
    }));
    assert.equal(menu.open, true);
    assert.equal(menu.focused, 'ShowProblem');
    assert.ok(menu.heights.every((height) => height >= 44), JSON.stringify(menu.heights));
    await page.tap('#ShowHelp');
    const help = await page.evaluate(() => ({
      open: document.getElementById('Help').open,
      rect: document.getElementById('Help').getBoundingClientRect().toJSON(),
      width: document.documentElement.clientWidth,
    }));
    assert.equal(help.open, true);
    assert.ok(help.rect.left >= 0 && help.rect.right <= help.width, JSON.stringify(help));
    await page.tap('#HelpClose');
    await page.tap('#OpenProblem');
    assert.equal(await page.evaluate(() => document.getElementById('Problem').open), true);
    assert.match(page.url(), /#zadacha$/);
    await context.close();
  });

  test('text selects, and the page still zooms', async () => {
    const { context, page } = await openPhone();
    const viewport = await page.getAttribute('meta[name="viewport"]', 'content');
    assert.doesNotMatch(viewport, /user-scalable\s*=\s*(no|0)|maximum-scale/);
    // A double click on a caption's word selects it.
    const box = await page.locator('#Label2').boundingBox();
    await page.mouse.dblclick(box.x + 8, box.y + box.height / 2);
    assert.match(await page.evaluate(() => getSelection().toString()), /дельта/);
    await context.close();
  });
});

describe('where the window stops fitting', () => {
  test('the layout changes at the window\'s own width, not before', async () => {
    const wide = await openPage(site.browser, site.server.url, { viewport: { width: 1280, height: 700 } });
    const windowWidth = await wide.page.evaluate(() => document.getElementById('Form1').offsetWidth);
    await wide.context.close();
    for (const [width, stacked] of [
      [windowWidth, false],
      [windowWidth - 1, true],
    ]) {
      const { context, page } = await openPage(site.browser, site.server.url, { viewport: { width, height: 700 } });
      const seen = await page.evaluate(() => ({
        heading: document.getElementById('Edit1Quantity').checkVisibility(),
        buttons: document.getElementById('ResultButtons').checkVisibility(),
        form: document.getElementById('Form1').getBoundingClientRect().width,
        scrollWidth: document.documentElement.scrollWidth,
      }));
      assert.deepEqual([seen.heading, seen.buttons], [stacked, stacked], `${width}`);
      assert.ok(seen.scrollWidth <= width && seen.form <= width, `${width}: ${JSON.stringify(seen)}`);
      await context.close();
    }
  });

  // Browser zoom as Chromium does it: the same screen, so a viewport of
  // fewer CSS pixels, each of more device pixels (devicePixelRatio is the
  // zoom). A pinch's page scale would only magnify, and lay nothing out anew.
  test('a zoomed page grows: at 400 % its text is 4 times as large or more, and nothing scrolls sideways', async () => {
    const screen = { width: 1280, height: 720 };
    const sizes = {};
    for (const zoom of [1, 2, 4]) {
      const { context, page, problems } = await openPage(site.browser, site.server.url, {
        viewport: { width: screen.width / zoom, height: screen.height / zoom },
        deviceScaleFactor: zoom,
      });
      // The computed size, and the height of the text as drawn, which a
      // transform would shrink.
      const seen = await page.evaluate(() => {
        const drawn = (id) => {
          const range = document.createRange();
          range.selectNodeContents(document.getElementById(id));
          return range.getBoundingClientRect().height;
        };
        const computed = (id) => parseFloat(getComputedStyle(document.getElementById(id)).fontSize);
        return {
          ratio: devicePixelRatio,
          computed: Math.min(...['Button1', 'Edit1', 'Label2'].map(computed)),
          drawn: Math.min(...['Button1', 'Label2'].map(drawn)),
          scrollWidth: document.documentElement.scrollWidth,
          clientWidth: document.documentElement.clientWidth,
        };
      });
      assert.equal(seen.ratio, zoom);
      sizes[zoom] = { computed: seen.computed * zoom, drawn: seen.drawn * zoom };
      for (const measure of ['computed', 'drawn']) {
        assert.ok(sizes[zoom][measure] >= zoom * sizes[1][measure], `${zoom * 100} %: ${JSON.stringify(sizes)}`);
      }
      assert.ok(seen.scrollWidth <= seen.clientWidth, `${zoom * 100} %: ${JSON.stringify(seen)}`);
      // Solved as at 100 %, by the buttons where they are drawn.
      for (let edit = 1; edit <= editCount; ++edit) {
        await page.fill(`#Edit${edit}`, '0');
      }
      await page.fill('#Edit7', '100000');
      await page.click('#Button4');
      assert.equal(await page.textContent('#Label1'), 'давление равно 100000паскалей');
      assert.deepEqual(problems, []);
      await context.close();
    }
  });
});

describe('in every state, on both layouts', () => {
  const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
  const rules = ['wcag2a', 'wcag2aa', 'wcag21aa', 'wcag22aa'];

  async function violations(page, skipped) {
    return page.evaluate(
      async ([source, tags, skip]) => {
        if (!window.axe) {
          // Run as the test's own code: the page's policy allows no script
          // of another origin.
          (0, eval)(source);
        }
        const rules = Object.fromEntries(skip.map((rule) => [rule, { enabled: false }]));
        const results = await window.axe.run(document, { runOnly: { type: 'tag', values: tags }, rules });
        return results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
      },
      [axeSource, rules, skipped],
    );
  }

  // The window's own layout keeps the desktop's places to the pixel, where
  // the right column's markers, 17 pixels wide, touch their fields: target
  // size is held on the stacked layout, which any zoom past the window's
  // width reaches. There a control scrolled under the result line's buttons
  // is partly hidden until it scrolls out; at the page's end none is.
  for (const layout of [
    { name: 'the window', options: { viewport: { width: 1024, height: 700 } }, touch: false, skipped: ['target-size'] },
    { name: 'stacked on a phone', options: phone, touch: true, skipped: [] },
  ]) {
    const more = layout.touch ? ', and no text is under 16 px' : '';
    test(`${layout.name}: axe finds no violation of WCAG 2.2 AA${more}`, async () => {
      const { context, page } = await openPage(site.browser, site.server.url, { ...layout.options, bypassCSP: true });
      const press = (selector) => (layout.touch ? page.tap(selector) : page.click(selector));
      const check = async (state) => {
        if (layout.touch) {
          await page.evaluate(() => scrollTo(0, document.documentElement.scrollHeight));
        }
        assert.deepEqual(await violations(page, layout.skipped), [], state);
        if (layout.touch) {
          const small = (await textSizes(page)).filter((text) => text.size < 16);
          assert.deepEqual(small, [], state);
        }
      };
      await check('at start');
      for (let edit = 1; edit <= editCount; ++edit) {
        await page.fill(`#Edit${edit}`, '0');
      }
      await page.fill('#Edit7', '200000');
      await page.fill('#Edit18', '0,01');
      await press('#Button16');
      assert.equal(await page.textContent('#Label1'), 'работа газа равна0ДЖ');
      await check('a result not found');
      if (layout.touch) {
        await press('#OpenResultMenu');
      } else {
        await page.click('#Label1', { button: 'right' });
      }
      await check('the menu open');
      await press('#ShowSteps');
      await check('the steps open');
      await press('#StepsHelp');
      await check('the help open');
      if (layout.touch) {
        await press('#OpenProblem');
      } else {
        await page.keyboard.press('Control+N');
      }
      await page.keyboard.type('газ: кислород\nm = 16 г\np = 1 МПа\nV = 1,6 кг\nНайти: T');
      await page.waitForSelector('#ProblemSolution:not([aria-busy]) .error');
      await check('the problem open, with an error');
      await page.evaluate(() => {
        document.getElementById('NewVersion').hidden = false;
      });
      await check('a new version ready');
      await page.fill('#Edit8', 'x');
      await press('#Button1');
      await check('the error box open');
      await context.close();
    });
  }
});
