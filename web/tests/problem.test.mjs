// The «Задача» view: opened from the result line's menu, by Ctrl+N and by
// the address #zadacha; a problem typed as in a notebook and solved as it is
// typed, in the browser's decimal mark; the keys a phone lacks; the solution
// copied, printed alone and put into the window, which then shows the same
// digits; and a phone's width.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, siteAndBrowser, windowState } from './harness.mjs';

const site = siteAndBrowser();

// Рымкевич, «Какова температура 16 г кислорода, находящегося под давлением
// 1 МПа и занимающего объём 1,6 л?». T = pVM/(mR) = 51,2 / 0,13296 with the
// window's R = 8,31, to the window's fifteen figures.
const oxygen = 'газ: кислород\nm = 16 г\np = 1 МПа\nV = 1,6 л\nНайти: T';
const oxygenDigits = '385,078219013237';
// What «В окно» writes: the SI values and the gas's M, 0 in every other field.
const oxygenFields = { масса: '0,016', давление: '1000000', объем: '0,0016', 'молярная масса': '0,032' };

// Рымкевич, «Какую работу совершает газ, расширяясь при постоянном давлении
// 200 кПа от объёма 1,6 л до 2,5 л?»: A = pΔV = 180 Дж.
const work = 'p = 200 кПа\np = const\nΔV = 0,9 л\nНайти: A';

const settings = [
  { locale: 'ru-RU', mark: ',', other: { locale: 'en-US', mark: '.' } },
  { locale: 'en-US', mark: '.', other: { locale: 'ru-RU', mark: ',' } },
];
const withMark = (text, mark) => text.replaceAll(',', mark);

const openView = (options = {}) => openPage(site.browser, `${site.server.url}#zadacha`, options);
const isOpen = (page) => page.evaluate(() => document.getElementById('Problem').open);
const focused = (page) => page.evaluate(() => document.activeElement.id);

// Types over the text as a user does, and waits for the pause after which
// the solution follows it.
async function typeProblem(page, text) {
  await page.click('#ProblemText');
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Delete');
  await page.keyboard.type(text);
  await page.waitForSelector('#ProblemSolution:not([aria-busy])');
}

// The solution's answers, exact values and errors, each line as shown.
function solutionLines(page) {
  return page.$$eval('#ProblemSolution :is(.answer, .exact, .error)', (lines) =>
    lines.map((line) => `${line.className}: ${line.textContent}`),
  );
}

function intoWindowState(page) {
  return page.evaluate(() => {
    const button = document.getElementById('IntoWindow');
    return { disabled: button.getAttribute('aria-disabled'), why: button.getAttribute('aria-description') ?? '' };
  });
}

function setLanguage(page, locale) {
  return page.evaluate((language) => {
    Object.defineProperty(Navigator.prototype, 'language', { get: () => language, configurable: true });
    dispatchEvent(new Event('languagechange'));
  }, locale);
}

test('opens by #zadacha, from the menu and by Ctrl+N; closing clears the address', async () => {
  const { context, page, problems } = await openView();
  const address = () => page.evaluate(() => location.href);
  // A dialog's close event comes in a task of its own, after the click.
  const addressBecomes = (url) => page.waitForFunction((expected) => location.href === expected, url);
  assert.equal(await isOpen(page), true);
  assert.equal(await page.getByRole('dialog', { name: 'Задача' }).getAttribute('id'), 'Problem');
  assert.equal(await focused(page), 'ProblemText');
  assert.equal(await page.getByRole('textbox', { name: 'Задача' }).getAttribute('id'), 'ProblemText');
  await page.keyboard.press('Escape');
  assert.equal(await isOpen(page), false);
  await addressBecomes(site.server.url);
  assert.equal(await address(), site.server.url, 'no fragment, not even "#"');
  assert.equal(await focused(page), 'Button1');

  // The menu offers it before any result, with the desktop's keys.
  await page.click('#Label1', { button: 'right' });
  const item = page.getByRole('menuitem', { name: 'Задача по условию…' });
  assert.equal(await item.getAttribute('aria-disabled'), 'false');
  assert.equal(await item.getAttribute('aria-keyshortcuts'), 'Control+N');
  assert.equal(await item.locator('.keys').textContent(), 'Ctrl+N');
  await item.click();
  assert.equal(await isOpen(page), true);
  assert.equal(await address(), `${site.server.url}#zadacha`);
  await page.click('#ProblemClose');
  await addressBecomes(site.server.url);

  await page.focus('#Edit3');
  await page.keyboard.press('Control+N');
  assert.equal(await focused(page), 'ProblemText');
  await page.click('#ProblemClose');
  assert.equal(await focused(page), 'Edit3');
  // Till the address is cleared, setting it to #zadacha changes nothing.
  await addressBecomes(site.server.url);

  // The address changed later: to #zadacha it opens, to anything else it closes.
  await page.evaluate(() => {
    location.hash = 'zadacha';
  });
  await page.waitForFunction(() => document.getElementById('Problem').open);
  await page.evaluate(() => {
    location.hash = 'elsewhere';
  });
  await page.waitForFunction(() => !document.getElementById('Problem').open);
  assert.deepEqual(problems, []);
  await context.close();
});

describe('the oxygen problem', () => {
  for (const { locale, mark, other } of settings) {
    test(`solved, copied and put into the window with "${mark}" (${locale})`, async () => {
      const { context, page, problems } = await openView({ locale });
      await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: site.server.url.slice(0, -1) });
      const digits = withMark(oxygenDigits, mark);
      await typeProblem(page, withMark(oxygen, mark));
      assert.deepEqual(await solutionLines(page), ['answer: Ответ: T ≈ 385 К', `exact: точнее: ${digits} К`]);
      assert.deepEqual(await intoWindowState(page), { disabled: 'false', why: '' });

      // Copied as plain text, a line each, not as the table shows it.
      await page.click('#CopySolution');
      const copied = await page.evaluate(() => navigator.clipboard.readText());
      assert.ok(copied.startsWith('Дано:\nгаз: кислород\nm = 16 г\n'), copied);
      assert.ok(copied.includes(`\nОтвет: T ≈ 385 К (точнее: ${digits} К)\n`), copied);

      // The window gets the SI values, the gas's M and 0 elsewhere, and its
      // own button shows the solution's digits.
      await page.click('#IntoWindow');
      for (const [caption, text] of Object.entries(oxygenFields)) {
        const field = page.getByRole('textbox', { name: caption, exact: true });
        assert.equal(await field.inputValue(), withMark(text, mark), caption);
      }
      const state = await windowState(page);
      const others = state.texts.length - Object.keys(oxygenFields).length;
      assert.equal(state.texts.filter((text) => text === '0').length, others);
      assert.deepEqual(state.ticks.filter(Boolean), []);
      assert.equal(state.result, `температура равна ${digits}кельвин(ов)`);
      assert.equal(await page.evaluate(() => document.getElementById('ErrorBox').open), false);
      // Marked as after a click: F1 shows the steps of this result, over
      // the view where the two share a place.
      await page.keyboard.press('F1');
      assert.ok((await page.textContent('#StepsText')).includes(digits));
      const onTop = await page.evaluate(() => {
        const box = document.getElementById('StepsText').getBoundingClientRect();
        const seen = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
        return document.getElementById('Steps').contains(seen);
      });
      assert.equal(onTop, true);

      // Another language, another mark, in the open solution at once.
      await setLanguage(page, other.locale);
      assert.deepEqual(await solutionLines(page), [
        'answer: Ответ: T ≈ 385 К',
        `exact: точнее: ${withMark(oxygenDigits, other.mark)} К`,
      ]);
      assert.deepEqual(problems, []);
      await context.close();
    });
  }
});

test('«В окно» ticks p=coust as the problem holds p, and unticks it for the next', async () => {
  const { context, page } = await openView();
  const pressureConstant = page.getByRole('checkbox', { name: 'p=coust', exact: true });
  await typeProblem(page, work);
  assert.deepEqual(await solutionLines(page), ['answer: Ответ: A = 180 Дж']);
  await page.click('#IntoWindow');
  assert.equal(await pressureConstant.isChecked(), true);
  assert.equal(await page.textContent('#Label1'), 'работа газа равна180ДЖ');

  await typeProblem(page, oxygen);
  await page.click('#IntoWindow');
  assert.equal(await pressureConstant.isChecked(), false);
  assert.equal(await page.textContent('#Label1'), `температура равна ${oxygenDigits}кельвин(ов)`);
  await context.close();
});

test('a wrong unit is an error at its line; «В окно» then says why it cannot go', async () => {
  const { context, page } = await openView();
  assert.deepEqual(await intoWindowState(page), { disabled: 'true', why: 'Сначала напишите задачу' });

  await typeProblem(page, oxygen.replace('1,6 л', '1,6 кг'));
  assert.deepEqual(await solutionLines(page), [
    'error: строка 4: «кг» — единица массы, а не объёма; можно м³, дм³, см³ или л',
  ]);
  assert.deepEqual(await intoWindowState(page), { disabled: 'true', why: 'Сначала исправьте ошибки в условии' });
  const before = await windowState(page);
  await page.click('#IntoWindow', { force: true });
  assert.deepEqual(await windowState(page), before, 'nothing goes into the window');
  assert.equal(await page.evaluate(() => document.getElementById('ErrorBox').open), false);

  await typeProblem(page, `${oxygen}\n\n${work}`);
  assert.equal((await solutionLines(page)).length, 3, 'two problems solved');
  assert.deepEqual(await intoWindowState(page), {
    disabled: 'true',
    why: 'В окно можно поставить только одну задачу, а здесь их 2',
  });
  await context.close();
});

// bystudin.ru/?p=20092: «В закрытом сосуде газ при 27 °C под давлением
// 150 кПа. Каким станет давление при −23 °C?» Two states: the school
// formulas solve it, and the window has no field for the second.
test('a problem of two states is solved by the school formulas, and stays out of the window', async () => {
  const { context, page } = await openView({ locale: 'ru-RU' });
  await typeProblem(page, 'процесс: изохорный\np1 = 150 кПа\nt1 = 27 °C\nt2 = -23 °C\nНайти: p2');
  assert.deepEqual(await solutionLines(page), ['answer: Ответ: p₂ = 1,25·10⁵ Па']);
  assert.equal(
    await page.textContent('#ProblemSolution .steps'),
    'Решение:1. конечное давление p₂ = (p₁ · T₂) / T₁ = (150000 · 250) / 300 = 125000 Па (V = const)',
  );
  assert.deepEqual(await intoWindowState(page), {
    disabled: 'true',
    why: 'В окне нет поля для T₂',
  });
  await context.close();
});

test('the keys insert at the caret what a phone types otherwise', async () => {
  const { context, page } = await openView();
  const keys = await page.$$eval('#InsertKeys button', (buttons) =>
    buttons.map((button) => ({ text: button.textContent, title: button.title })),
  );
  assert.deepEqual(keys.map((key) => key.text), ['ν', 'ρ', 'Δ', '³', '°', '·10^']);

  // Рымкевич: four problems that need every key ({x} a press of key x), and
  // the same as a phone types them.
  const withKeys =
    'газ: кислород\nm = 64 г\nV = 1 дм{³}\np = 5{·10^}6 Па\nНайти: T\n\n' +
    'p = 200 кПа; T = 240 К; V = 40 л; Найти: {ν}\n\n' +
    'газ: азот\nt = 27 {°}C\np = 100 кПа\n{ρ} - ?\n\n' +
    `${work.replace('Δ', '{Δ}')}`;
  const onPhone =
    'газ: кислород\nm = 64 г\nV = 1 дм3\np = 5e6 Па\nНайти: T\n\n' +
    'p = 200 кПа; T = 240 К; V = 40 л; Найти: ню\n\n' +
    'газ: азот\nt = 27 C\np = 100 кПа\nро - ?\n\n' +
    `${work.replace('Δ', 'd')}`;
  // Each key's title gives the phone's spelling of what it inserts.
  for (const key of keys) {
    const phone = /С телефона: «([^»]+)»/.exec(key.title)?.[1];
    assert.ok(phone !== undefined && onPhone.includes(phone), key.text);
  }

  await page.click('#ProblemText');
  for (const piece of withKeys.split(/(\{[^}]+\})/)) {
    if (piece.startsWith('{')) {
      await page.locator('#InsertKeys button', { hasText: piece.slice(1, -1) }).click();
    } else {
      await page.keyboard.type(piece);
    }
  }
  await page.waitForSelector('#ProblemSolution:not([aria-busy])');
  assert.equal(await page.inputValue('#ProblemText'), withKeys.replace(/[{}]/g, ''));
  assert.equal(await focused(page), 'ProblemText', 'a key leaves the focus in the text');
  const answers = await solutionLines(page);
  assert.equal(answers.filter((line) => line.startsWith('answer:')).length, 4, answers.join('\n'));
  assert.ok(!answers.some((line) => line.startsWith('error:')), answers.join('\n'));

  // A key's text goes in at the caret, in place of the selection.
  await page.keyboard.press('Control+Home');
  await page.keyboard.press('Shift+End');
  await page.getByRole('button', { name: 'ро', exact: true }).click();
  assert.ok((await page.inputValue('#ProblemText')).startsWith('ρ\nm = 64 г'));
  await page.keyboard.press('Control+Z');
  assert.equal(await page.inputValue('#ProblemText'), withKeys.replace(/[{}]/g, ''), 'and undoes as typing does');

  await typeProblem(page, onPhone);
  assert.deepEqual(await solutionLines(page), answers);
  await context.close();
});

test('printing shows the solution alone, as last typed, in two columns', async () => {
  const { context, page } = await openView();
  await page.evaluate(() => {
    window.printed = [];
    window.print = () => window.printed.push(document.getElementById('ProblemSolution').innerText);
  });
  await page.click('#ProblemText');
  await page.keyboard.type(oxygen);
  // At once, within the pause of typing.
  await page.click('#PrintSolution');
  const printed = await page.evaluate(() => window.printed);
  assert.equal(printed.length, 1);
  assert.match(printed[0], /точнее: 385,078219013237 К/);

  await page.emulateMedia({ media: 'print' });
  const paper = await page.evaluate(() => {
    const left = document.querySelector('#ProblemSolution td.left').getBoundingClientRect();
    const right = document.querySelector('#ProblemSolution td.right').getBoundingClientRect();
    return {
      page: document.body.innerText.trim(),
      solution: document.getElementById('ProblemSolution').innerText.trim(),
      columns: left.right <= right.left && left.top === right.top,
      keptTogether: getComputedStyle(document.querySelector('#ProblemSolution article')).breakInside,
    };
  });
  assert.equal(paper.page, paper.solution);
  assert.match(paper.page, /^Дано:/);
  assert.deepEqual([paper.columns, paper.keptTogether], [true, 'avoid']);

  // Closed, the page prints the window as it shows.
  await page.emulateMedia({ media: 'screen' });
  await page.click('#ProblemClose');
  // The dialog tells it is closed a moment after the click, as it does a user.
  await page.waitForFunction(() => document.getElementById('Paper').media === 'not all');
  await page.emulateMedia({ media: 'print' });
  const window = await page.evaluate(() => ({
    text: document.body.innerText,
    font: getComputedStyle(document.getElementById('Button1')).fontFamily,
  }));
  assert.match(window.text, /первый шаг/);
  assert.match(window.font, /^"DejaVu Sans Condensed"/);
  await context.close();
});

test('on a phone the text and the solution take the whole width', async () => {
  const { context, page } = await openView({ viewport: { width: 360, height: 640 }, isMobile: true, hasTouch: true });
  await typeProblem(page, oxygen);
  const seen = await page.evaluate(() => {
    const width = (id) => document.getElementById(id).getBoundingClientRect().width;
    const dialog = document.getElementById('Problem').getBoundingClientRect();
    return {
      left: dialog.left,
      dialog: dialog.width,
      text: width('ProblemText'),
      solution: width('ProblemSolution'),
      viewport: document.documentElement.clientWidth,
      scrollWidth: document.documentElement.scrollWidth,
    };
  });
  assert.ok(seen.left >= 0 && seen.dialog >= seen.viewport - 2, JSON.stringify(seen));
  assert.ok(seen.text >= seen.dialog - 16 && seen.solution >= seen.dialog - 16, JSON.stringify(seen));
  assert.ok(seen.scrollWidth <= seen.viewport, 'the page scrolls sideways');
  await page.tap('#IntoWindow');
  assert.equal(await page.textContent('#Label1'), `температура равна ${oxygenDigits}кельвин(ов)`);
  await context.close();
});
