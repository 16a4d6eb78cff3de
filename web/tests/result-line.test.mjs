// What the result line offers, as on the desktop: its menu (right click,
// Shift+F10), the sentence copied, the steps that led to it, the help, the
// keys that reach them from anywhere, and how a quantity not found is marked.
import { beforeEach, afterEach, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { fillEveryField, openPage, siteAndBrowser, typeInto, windowState } from './harness.mjs';
import { solveCase, typeCase } from './solve-cases.mjs';

// m needs all four sweeps; the steps are the shared table's.
const fourSweepProblem = solveCase('mass found in the fourth sweep');
const massSentence = fourSweepProblem.sentence;
const massSteps = fourSweepProblem.steps;
const massStepsFullStop = massSteps.map((line) => line.replace(/(\d),(\d)/g, '$1.$2'));

const site = siteAndBrowser();
let context;
let page;
beforeEach(async () => {
  ({ context, page } = await openPage(site.browser, site.server.url, { locale: 'ru-RU' }));
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: site.server.url.slice(0, -1) });
  await setClipboard('before');
});
afterEach(async () => {
  await context.close();
});

const setClipboard = (text) => page.evaluate((t) => navigator.clipboard.writeText(t), text);
const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
const focused = () => page.evaluate(() => document.activeElement.id);
const isOpen = (id) => page.evaluate((dialog) => document.getElementById(dialog).open, id);
const stepsShown = () => page.$$eval('#StepsText > div', (lines) => lines.map((line) => line.textContent));

const typeFourSweepProblem = () => typeCase(page, fourSweepProblem);

// The menu as a reader meets it: its items, enabled or not, and their keys.
function menuItems() {
  return page.evaluate(() => {
    const menu = document.getElementById('ResultMenu');
    return {
      open: menu.matches(':popover-open'),
      role: menu.getAttribute('role'),
      items: [...menu.querySelectorAll('[role="menuitem"]')].map((item) => ({
        name: item.firstChild.textContent,
        enabled: item.getAttribute('aria-disabled') !== 'true',
        keys: item.querySelector('.keys').hidden ? '' : item.querySelector('.keys').textContent,
        ariaKeys: item.getAttribute('aria-keyshortcuts') ?? '',
      })),
    };
  });
}

async function chooseFromMenu(name) {
  await page.click('#Label1', { button: 'right' });
  await page.getByRole('menuitem', { name, exact: true }).click();
}

describe('the result line', () => {
  test('a right click offers copy, the steps, the problem and the help, with their keys', async () => {
    await typeFourSweepProblem();
    await page.click('#Button1');
    assert.equal(await page.textContent('#Label1'), massSentence);
    await page.click('#Label1', { button: 'right' });
    const menu = await menuItems();
    assert.equal(menu.open, true);
    assert.equal(menu.role, 'menu');
    assert.deepEqual(menu.items, [
      { name: 'Скопировать', enabled: true, keys: 'Ctrl+Shift+C', ariaKeys: 'Control+Shift+C' },
      { name: 'Как найдено', enabled: true, keys: 'F1', ariaKeys: 'F1' },
      { name: 'Задача по условию…', enabled: true, keys: 'Ctrl+N', ariaKeys: 'Control+N' },
      { name: 'Справка', enabled: true, keys: '', ariaKeys: '' },
    ]);
    assert.equal(await focused(), 'CopyResult', 'the first item takes the focus');
    await page.keyboard.press('Escape');
    assert.equal((await menuItems()).open, false);
    assert.equal(await focused(), 'Button1', 'the focus goes back');
    assert.equal(await clipboard(), 'before');
    assert.equal(await isOpen('Steps'), false);
    assert.equal(await isOpen('Help'), false);
    assert.equal(await isOpen('Problem'), false);
  });

  test('copy puts exactly the sentence on the clipboard', async () => {
    await typeFourSweepProblem();
    await page.click('#Button1');
    const before = await windowState(page);
    await chooseFromMenu('Скопировать');
    assert.equal(await clipboard(), massSentence);
    assert.deepEqual(await windowState(page), before);
  });

  test('the steps list the chain of the four-sweep problem, and follow a new result', async () => {
    await typeFourSweepProblem();
    await page.click('#Button1');
    const before = await windowState(page);
    await chooseFromMenu('Как найдено');
    assert.equal(await isOpen('Steps'), true);
    assert.equal(await page.evaluate(() => document.getElementById('Steps').matches(':modal')), false);
    assert.equal(await page.getByRole('dialog', { name: 'Как найдено' }).getAttribute('id'), 'Steps');
    assert.deepEqual(await stepsShown(), massSteps);
    assert.deepEqual(await windowState(page), before);

    // Not modal: the window goes on working with the list open.
    await typeInto(page, 1, '2');
    await page.click('#Button1');
    assert.deepEqual(await stepsShown(), ['Ответ: масса m = 2 кг — введено вами, не вычислено.']);

    // Esc closes it, and the focus goes back to the window.
    await page.keyboard.press('F1');
    assert.equal(await focused(), 'StepsText');
    await page.keyboard.press('Escape');
    assert.equal(await isOpen('Steps'), false);
    assert.equal(await focused(), 'Button1');
  });

  test('the keys work from a field and leave its own keys alone', async () => {
    await typeFourSweepProblem();
    await page.click('#Button1');
    await page.click('#Edit6');
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Control+C');
    assert.equal(await clipboard(), '300');

    await page.keyboard.press('Control+Shift+C');
    assert.equal(await clipboard(), massSentence);
    const field = await page.evaluate(() => {
      const edit = document.getElementById('Edit6');
      return { text: edit.value, selected: edit.value.slice(edit.selectionStart, edit.selectionEnd) };
    });
    assert.deepEqual(field, { text: '300', selected: '300' });

    await page.keyboard.press('F1');
    assert.deepEqual(await stepsShown(), massSteps);
    assert.equal(await page.inputValue('#Edit6'), '300');
  });

  test('Shift+F10 opens the menu; arrows and Enter choose from it', async () => {
    await typeFourSweepProblem();
    await page.click('#Button1');
    await page.focus('#Edit6');
    await page.keyboard.press('Shift+F10');
    assert.equal((await menuItems()).open, true);
    assert.equal(await focused(), 'CopyResult');
    await page.keyboard.press('ArrowDown');
    assert.equal(await focused(), 'ShowSteps');
    await page.keyboard.press('ArrowDown');
    assert.equal(await focused(), 'ShowProblem');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    assert.equal(await focused(), 'CopyResult', 'the arrows go round');
    await page.keyboard.press('ArrowUp');
    assert.equal(await focused(), 'ShowHelp');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('Enter');
    assert.equal((await menuItems()).open, false);
    assert.deepEqual(await stepsShown(), massSteps);
  });

  test('after an error the previous result is the one offered', async () => {
    await typeFourSweepProblem();
    await page.click('#Button1');
    await page.keyboard.press('F1');
    await typeInto(page, 8, 'xyz');
    await page.click('#Button4');
    assert.equal(await isOpen('ErrorBox'), true);
    await page.keyboard.press('Enter');
    assert.deepEqual(await stepsShown(), massSteps, 'the open list keeps the shown result');
    await page.keyboard.press('Control+Shift+C');
    assert.equal(await clipboard(), massSentence);

    // The next result that shows replaces it, in the open list too.
    await typeInto(page, 8, '0');
    await page.click('#Button4');
    assert.deepEqual(await stepsShown(), solveCase('pressure found in the third sweep').steps);
  });

  test('before any result only the problem and the help are offered, and F1 opens the help', async () => {
    await typeFourSweepProblem();
    await typeInto(page, 8, 'xyz');
    await page.click('#Button1');
    await page.keyboard.press('Enter');

    await page.click('#Label1', { button: 'right' });
    const menu = await menuItems();
    assert.deepEqual(
      menu.items.filter((item) => item.enabled).map((item) => [item.name, item.keys]),
      [
        ['Задача по условию…', 'Ctrl+N'],
        ['Справка', 'F1'],
      ],
    );
    // A greyed item does nothing.
    await page.getByRole('menuitem', { name: 'Как найдено', exact: true }).click({ force: true });
    assert.equal(await isOpen('Steps'), false);
    assert.equal(await isOpen('Help'), false);
    await page.keyboard.press('Escape');

    await page.focus('#Edit6');
    await page.keyboard.press('Control+Shift+C');
    assert.equal(await clipboard(), 'before');
    await page.keyboard.press('F1');
    assert.equal(await isOpen('Steps'), false);
    assert.equal(await isOpen('Help'), true);
    assert.equal(await page.getByRole('dialog', { name: 'Справка' }).getAttribute('id'), 'Help');
    assert.match(await page.textContent('#HelpText'), /Как ввести задачу/);
    assert.equal(await page.inputValue('#Edit6'), '300');
  });

  test('the help opens from the menu and from the steps', async () => {
    await typeFourSweepProblem();
    await page.click('#Button1');
    await chooseFromMenu('Справка');
    assert.equal(await isOpen('Help'), true);
    assert.match(await page.textContent('#HelpText'), /сейчас это запятая: 0,029/);
    await page.keyboard.press('Escape');
    assert.equal(await isOpen('Help'), false);
    await page.keyboard.press('F1');
    await page.click('#StepsHelp');
    assert.equal(await isOpen('Help'), true);
    assert.equal(await isOpen('Steps'), true);
  });

  test('a change of language changes the mark of the next result and of the open windows', async () => {
    await typeFourSweepProblem();
    await page.click('#Button1');
    await page.keyboard.press('F1');
    await page.evaluate(() => {
      Object.defineProperty(Navigator.prototype, 'language', { get: () => 'en-US' });
      dispatchEvent(new Event('languagechange'));
    });
    assert.deepEqual(await stepsShown(), massStepsFullStop);
    assert.equal(await page.textContent('#Label1'), massSentence, 'the shown sentence stays');
    // The fields still hold commas, which the full stop does not read.
    await page.click('#Button1');
    assert.equal(await isOpen('ErrorBox'), true);
    assert.equal(await page.textContent('#ErrorBoxText'), "'0,03' is not a valid floating point value.");
  });
});

describe('the font', () => {
  // What Chromium drew each text with: only the site's own subset of DejaVu
  // Sans Condensed, never a face of the system, whose glyphs a phone lacks.
  test('draws every character the window, the menu, the steps, the help, the problem and the box show', async () => {
    await typeFourSweepProblem();
    await page.click('#Button1');
    await page.keyboard.press('Control+N');
    // Рымкевич; a solution with every part of the school form.
    await page.keyboard.type('газ: кислород\nm = 16 г\np = 1 МПа\nV = 1,6 л\nНайти: T');
    await page.waitForSelector('#ProblemSolution:not([aria-busy]) .exact');
    await page.keyboard.press('F1');
    await page.click('#StepsHelp');
    await page.click('#Label1', { button: 'right' });
    const session = await context.newCDPSession(page);
    await session.send('DOM.enable');
    await session.send('CSS.enable');
    const drawnWith = async (selector) => {
      const { root } = await session.send('DOM.getDocument', { depth: -1 });
      const { nodeIds } = await session.send('DOM.querySelectorAll', { nodeId: root.nodeId, selector });
      const faces = new Set();
      let glyphs = 0;
      for (const nodeId of nodeIds) {
        for (const font of (await session.send('CSS.getPlatformFontsForNode', { nodeId })).fonts) {
          faces.add(`${font.familyName}${font.isCustomFont ? '' : ' (system)'}`);
          glyphs += font.glyphCount;
        }
      }
      return { faces: [...faces], glyphs };
    };
    const own = ['DejaVu Sans Condensed'];
    for (const selector of [
      '#Form1, #Form1 *',
      '#Steps, #Steps *',
      '#Help, #Help *',
      '#Problem, #Problem *',
      '#ResultMenu, #ResultMenu *',
    ]) {
      const drawn = await drawnWith(selector);
      assert.deepEqual(drawn.faces, own, selector);
      assert.ok(drawn.glyphs > 0, selector);
    }
    await page.keyboard.press('Escape');
    await typeInto(page, 8, '«ρ×²»');
    await page.click('#Button1');
    assert.deepEqual((await drawnWith('#ErrorBox, #ErrorBox *')).faces, own);
    await session.detach();
  });
});

describe('a result not found', () => {
  // The work of a gas with p and ΔV given but p=coust unticked is not
  // found: the sentence still says 0, as it always has.
  test('is marked in a readable colour and described as not found; a found one is not', async () => {
    await fillEveryField(page, '0');
    await typeInto(page, 7, '200000');
    await typeInto(page, 18, '0,01');
    await page.click('#Button16');
    assert.equal(await page.textContent('#Label1'), 'работа газа равна0ДЖ');

    const look = () =>
      page.evaluate(() => {
        const label = document.getElementById('Label1');
        return {
          colour: getComputedStyle(label).color,
          normal: getComputedStyle(document.getElementById('Label2')).color,
          background: getComputedStyle(document.getElementById('Form1')).backgroundColor,
          page: getComputedStyle(document.body).backgroundColor,
        };
      });
    const described = async () => {
      const session = await context.newCDPSession(page);
      const { nodes } = await session.send('Accessibility.getPartialAXTree', {
        backendNodeId: (await session.send('DOM.describeNode', {
          objectId: (await session.send('Runtime.evaluate', { expression: "document.getElementById('Label1')" })).result.objectId,
        })).node.backendNodeId,
        fetchRelatives: false,
      });
      await session.detach();
      return { name: nodes[0].name?.value, description: nodes[0].description?.value ?? '' };
    };

    const marked = await look();
    assert.notEqual(marked.colour, marked.normal);
    const background = marked.background === 'rgba(0, 0, 0, 0)' ? marked.page : marked.background;
    assert.ok(contrast(marked.colour, background) >= 4.5, `${marked.colour} on ${background}`);
    const notFound = await described();
    assert.equal(notFound.name, 'результат');
    assert.match(notFound.description, /^не найдено/);
    assert.match(notFound.description, /отметка «p=coust»/);

    await page.click('#CheckBox18');
    await page.click('#Button16');
    assert.equal(await page.textContent('#Label1'), 'работа газа равна2000ДЖ');
    const found = await look();
    assert.equal(found.colour, found.normal);
    assert.doesNotMatch((await described()).description, /не найдено/);
  });
});

// The contrast ratio of two CSS colours "rgb(r, g, b)".
function contrast(a, b) {
  const luminance = (colour) => {
    const [r, g, b] = colour.match(/\d+/g).slice(0, 3).map((c) => {
      const channel = Number(c) / 255;
      return channel <= 0.04045 ? channel / 12.92 : ((channel + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [lighter, darker] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (lighter + 0.05) / (darker + 0.05);
}
