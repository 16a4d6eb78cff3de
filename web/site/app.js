// The page's script: loads the core, wires each button to its command,
// keeps the decimal mark in step with the browser's language, and offers
// what the desktop's result line offers: its menu, its keys, the steps, the
// help and the «Задача» view. Every word and number it shows comes from the
// core or from the page the build wrote.
import LoadCore from './fizika.js';

const byId = (id) => document.getElementById(id);
const screen = byId('Screen');
const form = byId('Form1');
const result = byId('Label1');
const errorBox = byId('ErrorBox');
const steps = byId('Steps');
const help = byId('Help');
const problem = byId('Problem');
const menu = byId('ResultMenu');

// At a viewport as wide as the window or wider the window shows at its own
// size; a narrower one scales it down to fit the width. A transform keeps
// the text selectable, and the viewport still zooms with two fingers.
function fitWidth() {
  const width = form.offsetWidth;
  const room = document.documentElement.clientWidth;
  // A small margin where there is room for it, none where there is not.
  screen.style.marginLeft = `${Math.max(0, Math.min(8, Math.floor((room - width) / 2)))}px`;
  if (room >= width) {
    form.style.removeProperty('transform');
    screen.style.removeProperty('width');
    screen.style.removeProperty('height');
    return;
  }
  const scale = room / width;
  form.style.transform = `scale(${scale})`;
  screen.style.width = `${room}px`;
  screen.style.height = `${form.offsetHeight * scale}px`;
}
fitWidth();
addEventListener('resize', fitWidth);

const core = await LoadCore();

function readDecimalMark() {
  const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
  const decimal = parts.find((part) => part.type === 'decimal');
  core.setDecimalSymbol(decimal ? decimal.value : '');
}

// Where the focus goes back to when a box, a menu or a side window closes.
function focusable(element) {
  return element instanceof HTMLElement && element !== document.body && element.isConnected ? element : null;
}

// --- The error box: modal, OK only, the focus back where it was. ---

let focusBeforeError = null;

function showError(text) {
  focusBeforeError = focusable(document.activeElement);
  byId('ErrorBoxText').textContent = text;
  errorBox.showModal();
  byId('ErrorBoxOk').focus();
}

byId('ErrorBoxOk').addEventListener('click', () => errorBox.close());
errorBox.addEventListener('close', () => {
  focusBeforeError?.focus();
  focusBeforeError = null;
});

// --- The result line: marked when not found, described for readers. ---

function markResult() {
  if (!core.hasResult()) {
    return;
  }
  const found = core.resultFound();
  result.classList.toggle('not-found', !found);
  if (found) {
    result.removeAttribute('aria-description');
  } else {
    result.setAttribute('aria-description', core.resultInShort());
  }
}

// The formulas in short, as the desktop's tool tip; worked out when asked for.
result.addEventListener('pointerenter', () => {
  if (core.hasResult()) {
    result.title = core.resultInShort();
  }
});

// After a click, or a problem put into the window as a click would.
function showOutcome(outcome) {
  if (outcome.error !== undefined) {
    showError(outcome.error);
    return;
  }
  if (outcome.shown) {
    markResult();
    updateMenu();
    if (steps.open) {
      fillSteps();
    }
  }
}

// --- The side windows beside the main one: the steps, the help, the problem. ---

const sideFocus = new Map();

// On the right of the window, or on its left when there is no room; below
// it when neither side has room, so that it never hides a field.
function placeBeside(dialog) {
  const window = form.getBoundingClientRect();
  const gap = 8;
  const width = dialog.offsetWidth;
  const room = document.documentElement.clientWidth;
  let left;
  let top = window.top;
  if (window.right + gap + width <= room) {
    left = window.right + gap;
  } else if (window.left - gap - width >= 0) {
    left = window.left - gap - width;
  } else {
    left = Math.max(0, Math.min(window.left, room - width));
    top = window.bottom + gap;
  }
  dialog.style.left = `${left + scrollX}px`;
  dialog.style.top = `${top + scrollY}px`;
}

function present(dialog, content) {
  if (!dialog.open) {
    sideFocus.set(dialog, focusable(document.activeElement));
    dialog.show();
    placeBeside(dialog);
  }
  content.focus();
}

function closeSide(dialog) {
  if (!dialog.open) {
    return;
  }
  const back = sideFocus.get(dialog);
  const hadFocus = dialog.contains(document.activeElement);
  dialog.close();
  if (hadFocus && back) {
    back.focus();
  }
}

function fillSteps() {
  const lines = core.stepLines().map((line) => {
    const element = document.createElement('div');
    element.textContent = line;
    return element;
  });
  byId('StepsText').replaceChildren(...lines);
}

function showSteps() {
  if (!core.hasResult()) {
    return;
  }
  fillSteps();
  present(steps, byId('StepsText'));
}

function fillHelp() {
  // The core's own markup: headings, lists and bold, its numbers escaped.
  byId('HelpText').innerHTML = core.guideHtml();
}

function showHelp() {
  fillHelp();
  present(help, byId('HelpText'));
}

// Side windows that share a place overlap: the one last focused or clicked
// is on top.
let topmost = 0;

function raise(dialog) {
  topmost += 1;
  dialog.style.zIndex = String(topmost);
}

for (const [dialog, close] of [[steps, 'StepsClose'], [help, 'HelpClose'], [problem, 'ProblemClose']]) {
  byId(close).addEventListener('click', () => closeSide(dialog));
  dialog.addEventListener('pointerdown', () => raise(dialog));
  // Closed, it hands the focus back to where it last came from.
  dialog.addEventListener('focusin', (event) => {
    raise(dialog);
    const from = focusable(event.relatedTarget);
    if (from && !dialog.contains(from) && !menu.contains(from)) {
      sideFocus.set(dialog, from);
    }
  });
  dialog.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      closeSide(dialog);
    }
  });
}
byId('StepsHelp').addEventListener('click', showHelp);

// --- The «Задача» view: a problem typed as in a notebook, and its solution
// as it is typed. The address #zadacha opens it. ---

const paper = byId('Paper');
const problemText = byId('ProblemText');
const solution = byId('ProblemSolution');
const intoWindow = byId('IntoWindow');
const problemFragment = '#zadacha';
let worked = null;
let shownHtml = '';
let pendingRead = 0;

function fillSolution() {
  clearTimeout(pendingRead);
  pendingRead = 0;
  solution.removeAttribute('aria-busy');
  worked = core.solveProblem(problemText.value);
  // The core's own markup, the typed text in it escaped. Written only when
  // it changes, so that a reader hears a new solution once.
  if (worked.html !== shownHtml) {
    solution.innerHTML = worked.html;
    shownHtml = worked.html;
  }
  intoWindow.setAttribute('aria-disabled', String(!worked.canEnter));
  if (worked.canEnter) {
    intoWindow.removeAttribute('title');
    intoWindow.removeAttribute('aria-description');
  } else {
    intoWindow.title = worked.why;
    intoWindow.setAttribute('aria-description', worked.why);
  }
}

// The solution of the text as it is now, even within a pause of typing.
function currentSolution() {
  if (pendingRead !== 0) {
    fillSolution();
  }
  return worked;
}

// Read again once the typing pauses; till then a reader waits for it.
problemText.addEventListener('input', () => {
  clearTimeout(pendingRead);
  pendingRead = setTimeout(fillSolution, 150);
  solution.setAttribute('aria-busy', 'true');
});

function showProblem() {
  if (!problem.open) {
    fillSolution();
  }
  present(problem, problemText);
  // While the view is open the page prints its solution, on the desktop's
  // paper; closed, the window as it shows.
  paper.media = 'print';
  if (location.hash !== problemFragment) {
    history.replaceState(history.state, '', problemFragment);
  }
}

problem.addEventListener('close', () => {
  paper.media = 'not all';
  if (location.hash === problemFragment) {
    history.replaceState(history.state, '', location.pathname + location.search);
  }
});

addEventListener('hashchange', () => {
  if (location.hash === problemFragment) {
    showProblem();
  } else {
    closeSide(problem);
  }
});

for (const key of byId('InsertKeys').querySelectorAll('button')) {
  // A press keeps the focus, and a phone's keyboard, in the text.
  key.addEventListener('mousedown', (event) => event.preventDefault());
  key.addEventListener('click', () => {
    problemText.focus();
    // As if typed: into the undo history, and read like typing.
    if (!document.execCommand('insertText', false, key.textContent)) {
      problemText.setRangeText(key.textContent, problemText.selectionStart, problemText.selectionEnd, 'end');
      problemText.dispatchEvent(new Event('input'));
    }
  });
}

byId('CopySolution').addEventListener('click', () => copyText(currentSolution().text));
byId('PrintSolution').addEventListener('click', () => {
  currentSolution();
  window.print();
});
intoWindow.addEventListener('click', () => {
  if (currentSolution().canEnter) {
    showOutcome(core.enterProblem(problemText.value));
  }
});

// --- The result line's menu. ---

const items = {
  copy: byId('CopyResult'),
  steps: byId('ShowSteps'),
  problem: byId('ShowProblem'),
  help: byId('ShowHelp'),
};
let focusBeforeMenu = null;

function enabledItems() {
  return Object.values(items).filter((item) => item.getAttribute('aria-disabled') !== 'true');
}

// Copy and the steps need a result; F1 belongs to the steps once there is
// one, to the help before.
function updateMenu() {
  const has = core.hasResult();
  for (const item of [items.copy, items.steps]) {
    item.setAttribute('aria-disabled', String(!has));
  }
  for (const item of [items.problem, items.help]) {
    item.setAttribute('aria-disabled', 'false');
  }
  const withKey = has ? items.steps : items.help;
  for (const item of [items.steps, items.help]) {
    const keyed = item === withKey;
    item.querySelector('.keys').hidden = !keyed;
    if (keyed) {
      item.setAttribute('aria-keyshortcuts', item.dataset.keys);
    } else {
      item.removeAttribute('aria-keyshortcuts');
    }
  }
  for (const item of [items.copy, items.problem]) {
    item.setAttribute('aria-keyshortcuts', item.dataset.keys);
  }
}

// Where the engine has popovers the menu is one, in the top layer above
// everything. Where it has none (Chrome 113, Firefox 124, Safari 16 and
// before) it is a plain element, out of the window's box, which would clip
// and scale it, and above the side windows when it opens. The page writes
// it hidden, so that it covers nothing until this decides.
const popovers = typeof menu.togglePopover === 'function';
if (popovers) {
  menu.popover = 'manual';
  menu.hidden = false;
} else {
  document.body.append(menu);
}

const menuOpen = () => (popovers ? menu.matches(':popover-open') : !menu.hidden);

function showMenu(shown) {
  if (popovers) {
    menu.togglePopover(shown);
  } else {
    menu.hidden = !shown;
    if (shown) {
      raise(menu);
    }
  }
}

function openMenu(x, y) {
  updateMenu();
  focusBeforeMenu = focusable(document.activeElement);
  showMenu(true);
  const room = document.documentElement;
  const left = Math.max(0, Math.min(x, room.clientWidth - menu.offsetWidth));
  const top = Math.max(0, Math.min(y, room.clientHeight - menu.offsetHeight));
  menu.style.left = `${left}px`;
  menu.style.top = `${top}px`;
  enabledItems()[0]?.focus();
}

function closeMenu() {
  if (!menuOpen()) {
    return;
  }
  showMenu(false);
  focusBeforeMenu?.focus();
  focusBeforeMenu = null;
}

function openMenuAtResult() {
  const line = result.getBoundingClientRect();
  openMenu(line.left, line.bottom);
}

async function copyText(text) {
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    // Without the Clipboard API (a page not served securely): the copy
    // command, given the text as it copies.
    const give = (event) => {
      event.clipboardData.setData('text/plain', text);
      event.preventDefault();
    };
    document.addEventListener('copy', give);
    document.execCommand('copy');
    document.removeEventListener('copy', give);
  }
}

function copyResult() {
  if (core.hasResult()) {
    copyText(result.textContent);
  }
}

const actions = new Map([
  [items.copy, copyResult],
  [items.steps, showSteps],
  [items.problem, showProblem],
  [items.help, showHelp],
]);

function choose(item) {
  if (item.getAttribute('aria-disabled') === 'true') {
    return;
  }
  closeMenu();
  actions.get(item)();
}

for (const item of Object.values(items)) {
  item.addEventListener('click', () => choose(item));
}

menu.addEventListener('keydown', (event) => {
  const enabled = enabledItems();
  const at = enabled.indexOf(document.activeElement);
  const step = { ArrowDown: 1, ArrowUp: -1 }[event.key];
  if (step !== undefined) {
    enabled[(at + step + enabled.length) % enabled.length].focus();
  } else if (event.key === 'Home' || event.key === 'End') {
    enabled[event.key === 'Home' ? 0 : enabled.length - 1].focus();
  } else if (event.key === 'Enter' || event.key === ' ') {
    if (at >= 0) {
      choose(enabled[at]);
    }
  } else if (event.key === 'Escape' || event.key === 'Tab') {
    closeMenu();
  } else {
    return;
  }
  event.preventDefault();
  event.stopPropagation();
});

document.addEventListener('pointerdown', (event) => {
  if (menuOpen() && !menu.contains(event.target)) {
    closeMenu();
  }
});

// As on the desktop the result line takes no focus: a right click on it
// leaves the focus where it was.
result.addEventListener('mousedown', (event) => {
  if (event.button === 2) {
    event.preventDefault();
  }
});

// Right click, or a long press on a touch screen.
result.addEventListener('contextmenu', (event) => {
  event.preventDefault();
  openMenu(event.clientX, event.clientY);
});

// The keys work wherever the focus is, fields included: Ctrl+C, Ctrl+V and
// Ctrl+A stay a field's own. Shift+F10 and the menu key open the result
// line's menu, which takes no focus itself.
document.addEventListener('keydown', (event) => {
  if (errorBox.open || menuOpen()) {
    return;
  }
  const inHelp = help.contains(document.activeElement);
  if (event.key === 'F1' && !event.ctrlKey && !event.altKey && !event.shiftKey) {
    event.preventDefault();
    if (core.hasResult() && !steps.contains(document.activeElement) && !inHelp) {
      showSteps();
    } else {
      showHelp();
    }
  } else if (event.code === 'KeyC' && event.ctrlKey && event.shiftKey && !event.altKey) {
    event.preventDefault();
    copyResult();
  } else if (event.code === 'KeyN' && event.ctrlKey && !event.shiftKey && !event.altKey) {
    event.preventDefault();
    showProblem();
  } else if ((event.key === 'F10' && event.shiftKey) || event.key === 'ContextMenu') {
    event.preventDefault();
    openMenuAtResult();
  }
});

// --- Start. ---

for (const button of form.querySelectorAll('button')) {
  const number = Number(button.id.slice('Button'.length));
  button.addEventListener('click', () => showOutcome(core.click(number)));
}

readDecimalMark();
addEventListener('languagechange', () => {
  readDecimalMark();
  if (steps.open) {
    fillSteps();
  }
  if (help.open) {
    fillHelp();
  }
  if (problem.open) {
    fillSolution();
  }
  markResult();
});
updateMenu();
if (location.hash === problemFragment) {
  showProblem();
}
document.body.dataset.ready = '1';

if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js').catch(() => {
    // Served where workers are not allowed: the page works, online only.
  });
}
