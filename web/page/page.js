'use strict';
// The page of `serve`: pick a database, enter an isolate's results test by test (by keyboard or
// mouse), identify it, see the verdict and the candidates with their bars, print the report;
// see the next tests to do (and reach the best one with n), weigh the species by a prior for
// the specimen; or identify a batch of isolate lines and download the table. Every number shown is the one
// the server's record holds. Names and strains are always set as text, never as HTML.

(function () {
  const SVG = 'http://www.w3.org/2000/svg';
  const BAR_WIDTH = 160;
  const BAR_HEIGHT = 14;
  // How many next tests an identification asks for.
  const NEXT_TESTS = 5;
  const RESULTS = [
    {code: '+', label: 'positive', shown: '+'},
    {code: '-', label: 'negative', shown: '\u2212'},
    {code: '0', label: 'not done', shown: 'not done'},
  ];
  // The verdict in words: its name, and what it says of the best match (named by best).
  const VERDICTS = {
    'identified': ['Identified', (best) => best],
    'low discrimination': ['Low discrimination', (best, candidates) => candidates > 1
      ? best + ' is the best match, below the accept threshold: the tests not done below ' +
        'would tell the candidates apart'
      : candidates === 1
        ? best + ' is the best match, below the accept threshold: further tests may raise it'
        : 'no species reaches an identification score of 0.010' +
          (best ? '; the best match is ' + best : '')],
    'atypical': ['Atypical', () =>
      'no species explains these results: check the purity of the culture and repeat the tests'],
    'no results': ['No results', () => 'no test was done'],
  };

  const state = {
    program: '',
    perfectScore: true,
    databases: [],
    database: null,   // the one chosen, with its tests and species
    results: [],      // a code for each test
    bestNext: -1,     // the index of the best next test of the last identification; -1: none
    batchRecords: [], // the batch's isolate records, as received
    batchLines: [],   // every line the batch answered, records and errors
  };

  const byId = (id) => document.getElementById(id);

  function element(name, text, className) {
    const made = document.createElement(name);
    if (text !== undefined) made.textContent = text;
    if (className) made.className = className;
    return made;
  }

  function showError(message) {
    const error = byId('entry-error');
    error.textContent = message;
    error.hidden = message === '';
  }

  async function fetchJson(url, options) {
    const response = await fetch(url, options);
    const text = await response.text();
    let body = null;
    try {
      body = JSON.parse(text);
    } catch (ignored) {
      body = null;
    }
    if (!response.ok) {
      throw new Error(body && body.error ? body.error : 'the server answered ' + response.status);
    }
    return {body: body, text: text};
  }

  // The database menu and the program's name.
  async function loadDatabases() {
    const list = (await fetchJson('/api/databases')).body;
    state.program = list.program;
    state.perfectScore = list.perfect_score;
    state.databases = list.databases;
    const space = list.program.indexOf(' ');
    byId('program-name').textContent = list.program.slice(0, space).toUpperCase();
    byId('program-version').textContent = list.program.slice(space + 1);
    document.title = list.program.slice(0, space).toUpperCase() + ' \u2014 identification';
    document.body.classList.toggle('without-perfect-score', !list.perfect_score);
    const menu = byId('database');
    menu.replaceChildren();
    for (const database of list.databases) {
      const option = element('option', database.title);
      option.value = database.id;
      menu.append(option);
    }
    if (list.databases.length > 0) await chooseDatabase(list.databases[0].id);
  }

  async function chooseDatabase(id) {
    state.database = (await fetchJson('/api/databases/' + encodeURIComponent(id))).body;
    state.results = state.database.tests.map(() => '0');
    state.bestNext = -1;
    byId('result').hidden = true;
    buildPriors();
    buildTests();
  }

  // The database's priors for the specimen, none chosen.
  function buildPriors() {
    const menu = byId('prior');
    const none = element('option', 'none');
    none.value = '';
    menu.replaceChildren(none);
    for (const name of state.database.priors || []) {
      const option = element('option', name);
      option.value = name;
      menu.append(option);
    }
  }

  // n anywhere in the form but a field one types in: the focus goes to the best next test.
  function onEntryKey(event) {
    if (event.key !== 'n' || event.ctrlKey || event.altKey || event.metaKey) return;
    const tag = event.target.tagName;
    if (tag === 'INPUT' || tag === 'TEXTAREA' || tag === 'SELECT') return;
    if (state.bestNext < 0) return;
    event.preventDefault();
    focusTest(state.bestNext);
  }

  // --- Entry of the results -------------------------------------------------------------------

  function testGroups() {
    return Array.from(byId('test-list').querySelectorAll('[role="radiogroup"]'));
  }

  function buildTests() {
    const list = byId('test-list');
    list.replaceChildren();
    state.database.tests.forEach((name, index) => {
      const item = element('li', undefined, 'test');
      const label = element('span', name, 'test-name');
      label.id = 'test-name-' + index;
      const group = element('div', undefined, 'result-control');
      group.setAttribute('role', 'radiogroup');
      group.setAttribute('aria-labelledby', label.id);
      group.dataset.index = String(index);
      for (const result of RESULTS) {
        const choice = element('button', result.shown, 'result-choice');
        choice.type = 'button';
        choice.setAttribute('role', 'radio');
        choice.setAttribute('aria-label', name + ': ' + result.label);
        choice.dataset.code = result.code;
        choice.addEventListener('click', () => setResult(index, result.code, false));
        choice.addEventListener('keydown', onTestKey);
        group.append(choice);
      }
      item.append(label, group);
      list.append(item);
      showResult(index);
    });
  }

  // The choices of test index as its result stands: only the checked one takes the focus by Tab.
  function showResult(index) {
    const group = testGroups()[index];
    for (const choice of group.children) {
      const checked = choice.dataset.code === state.results[index];
      choice.setAttribute('aria-checked', checked ? 'true' : 'false');
      choice.tabIndex = checked ? 0 : -1;
    }
  }

  function focusTest(index) {
    const groups = testGroups();
    if (index >= groups.length) {
      byId('identify').focus();
      return;
    }
    const target = groups[Math.max(0, index)].querySelector('[aria-checked="true"]');
    if (target) target.focus();
  }

  function setResult(index, code, moveOn) {
    state.results[index] = code;
    showResult(index);
    if (moveOn) {
      focusTest(index + 1);
    } else {
      focusTest(index);
    }
  }

  function onTestKey(event) {
    const group = event.currentTarget.parentElement;
    const index = Number(group.dataset.index);
    const choices = Array.from(group.children);
    const at = choices.indexOf(event.currentTarget);
    let handled = true;
    switch (event.key) {
      case '+':
      case '-':
      case '0':
        setResult(index, event.key, true);
        break;
      case 'ArrowDown':
        focusTest(index + 1 < testGroups().length ? index + 1 : index);
        break;
      case 'ArrowUp':
        focusTest(index - 1);
        break;
      case 'ArrowRight':
        setResult(index, choices[(at + 1) % choices.length].dataset.code, false);
        break;
      case 'ArrowLeft':
        setResult(index, choices[(at + choices.length - 1) % choices.length].dataset.code, false);
        break;
      case 'Enter':
        identify();
        break;
      default:
        handled = false;
    }
    if (handled) event.preventDefault();
  }

  function clearResults() {
    state.results = state.database.tests.map(() => '0');
    state.database.tests.forEach((name, index) => showResult(index));
    state.bestNext = -1;
    byId('result').hidden = true;
    showError('');
    focusTest(0);
  }

  // --- One identification ---------------------------------------------------------------------

  async function identify() {
    if (!state.database) return;
    showError('');
    const strain = byId('strain').value;
    const asked = {
      database: state.database.id,
      strain: strain,
      results: state.results.join(''),
      next: NEXT_TESTS,
    };
    const prior = byId('prior').value;
    if (prior !== '') asked.prior = prior;
    try {
      const record = (await fetchJson('/api/identify', {
        method: 'POST',
        headers: {'Content-Type': 'application/json'},
        body: JSON.stringify(asked),
      })).body;
      showRecord(record, state.results.slice());
    } catch (error) {
      showError(error.message);
    }
  }

  // The species the verdict rests on: the first candidate, or the one the record names when no
  // species reaches 0.010.
  function bestMatch(record) {
    if (record.candidates.length > 0) return record.candidates[0].species;
    return record.best_match ? record.best_match.species : '';
  }

  function fixed(number, digits) {
    return Number(number).toFixed(digits);
  }

  function scoreBar(score) {
    const svg = document.createElementNS(SVG, 'svg');
    svg.setAttribute('class', 'bar');
    svg.setAttribute('width', String(BAR_WIDTH));
    svg.setAttribute('height', String(BAR_HEIGHT));
    svg.setAttribute('viewBox', '0 0 ' + BAR_WIDTH + ' ' + BAR_HEIGHT);
    svg.setAttribute('aria-hidden', 'true');
    const track = document.createElementNS(SVG, 'rect');
    track.setAttribute('class', 'bar-track');
    track.setAttribute('width', String(BAR_WIDTH));
    track.setAttribute('height', String(BAR_HEIGHT));
    const filled = document.createElementNS(SVG, 'rect');
    filled.setAttribute('class', 'bar-fill');
    filled.setAttribute('width', String(Math.max(0, Math.min(1, score)) * BAR_WIDTH));
    filled.setAttribute('height', String(BAR_HEIGHT));
    svg.append(track, filled);
    return svg;
  }

  function showRecord(record, results) {
    const database = state.databases.find((known) => known.id === state.database.id);
    const verdict = VERDICTS[record.verdict] || [record.verdict, () => ''];
    const best = bestMatch(record);
    byId('report-strain').textContent = record.strain === '' ? '(none)' : record.strain;
    byId('report-database').textContent = database.title;
    const digests = byId('report-digests');
    digests.replaceChildren();
    for (const digest of record.database.sha256) {
      digests.append(element('span', digest === null ? 'not taken' : digest, 'digest'));
    }
    byId('report-program').textContent = record.program;
    stampDate();
    byId('verdict').textContent =
      verdict[0] + ': ' + verdict[1](best, record.candidates.length);
    byId('verdict').dataset.verdict = record.verdict;
    byId('thresholds').textContent = 'Accepted at an identification score of at least ' +
      record.thresholds.accept + '; atypical below a typicality of ' +
      record.thresholds.atypical + '.';

    const rows = byId('candidate-rows');
    rows.replaceChildren();
    for (const candidate of record.candidates) {
      const row = document.createElement('tr');
      row.append(element('td', String(candidate.rank), 'rank'));
      row.append(element('td', candidate.species, 'species'));
      const score = element('td', undefined, 'score');
      score.append(scoreBar(candidate.identification_score),
        element('span', fixed(candidate.identification_score, 3), 'score-text'));
      row.append(score);
      row.append(element('td', candidate.perfect_score === null ? ''
        : String(candidate.perfect_score), 'perfect'));
      row.append(element('td', String(candidate.typicality)));
      rows.append(row);
    }
    byId('candidates').hidden = record.candidates.length === 0;
    byId('no-candidates').hidden = record.candidates.length !== 0;

    const tests = state.database.tests;
    showNextTests(record.next_tests || [], tests);
    const against = byId('against-rows');
    against.replaceChildren();
    byId('against-species').textContent = best ? best + ': % positive' : 'Best match';
    for (const finding of record.against) {
      const row = document.createElement('tr');
      const index = tests.indexOf(finding.test);
      row.append(element('td', finding.test));
      row.append(element('td', index >= 0 ? RESULTS.find((r) => r.code === results[index]).shown
        : ''));
      row.append(element('td', fixed(finding.fraction * 100, 1) + ' %'));
      against.append(row);
    }
    byId('against').hidden = record.against.length === 0;
    byId('no-against').hidden = record.against.length !== 0;

    const separating = byId('separating');
    separating.replaceChildren();
    for (const other of record.separating) {
      const block = element('div', undefined, 'separation');
      block.append(element('h4', other.species));
      const list = element('ul');
      for (const finding of other.tests) {
        list.append(element('li', finding.test + ': ' + other.species + ' usually ' +
          (finding.usual_result === '+' ? 'positive' : 'negative') + ' (difference ' +
          finding.difference + ')'));
      }
      block.append(list);
      separating.append(block);
    }
    byId('no-separating').hidden = record.separating.length !== 0;

    byId('report-results').textContent = tests.map((name, index) =>
      name + ' ' + RESULTS.find((r) => r.code === results[index]).shown).join(', ');
    byId('result').hidden = false;
  }

  // The next tests with their gain and the best species after each result.
  function showNextTests(nextTests, tests) {
    const rows = byId('next-rows');
    rows.replaceChildren();
    const outcome = (best) => best.species === null ? '\u2014'
      : best.species + ' (' + fixed(best.score, 3) + ')';
    for (const next of nextTests) {
      const row = document.createElement('tr');
      row.append(element('td', next.test));
      row.append(element('td', fixed(next.gain_bits, 3)));
      row.append(element('td', outcome(next.if_positive)));
      row.append(element('td', outcome(next.if_negative)));
      rows.append(row);
    }
    state.bestNext = nextTests.length > 0 ? tests.indexOf(nextTests[0].test) : -1;
    byId('next-tests').hidden = nextTests.length === 0;
    byId('no-next').hidden = nextTests.length !== 0;
  }

  function stampDate() {
    byId('report-date').textContent = new Date().toLocaleString();
  }

  // --- A batch --------------------------------------------------------------------------------

  function addBatchRow(cells, className) {
    const row = document.createElement('tr');
    if (className) row.className = className;
    for (const cell of cells) {
      const made = element('td', cell.text);
      if (cell.span) made.colSpan = cell.span;
      row.append(made);
    }
    byId('batch-rows').append(row);
  }

  function showBatchLine(line) {
    const record = JSON.parse(line);
    state.batchLines.push(line);
    if (record.error !== undefined) {
      addBatchRow([{text: 'line ' + record.line},
        {text: record.error, span: 3}], 'batch-error');
      return;
    }
    state.batchRecords.push(record);
    const best = record.candidates[0];
    addBatchRow([{text: record.strain},
      {text: best ? best.species : bestMatch(record) + ' (below 0.010)'},
      {text: best ? fixed(best.identification_score, 3) : ''}, {text: record.verdict}]);
  }

  async function runBatch() {
    if (!state.database) return;
    state.batchRecords = [];
    state.batchLines = [];
    byId('batch-rows').replaceChildren();
    byId('batch-table').hidden = false;
    byId('download-csv').disabled = true;
    byId('download-jsonl').disabled = true;
    const summary = byId('batch-summary');
    summary.textContent = 'Identifying ...';
    try {
      const response = await fetch('/api/identify/batch?database=' +
        encodeURIComponent(state.database.id), {
        method: 'POST',
        headers: {'Content-Type': 'text/plain; charset=utf-8'},
        body: byId('batch-lines').value,
      });
      if (!response.ok) {
        const refusal = await response.json().catch(() => ({}));
        throw new Error(refusal.error || 'the server answered ' + response.status);
      }
      // The records are shown as they come.
      const reader = response.body.getReader();
      const decoder = new TextDecoder();
      let pending = '';
      for (;;) {
        const {value, done} = await reader.read();
        pending += decoder.decode(value || new Uint8Array(), {stream: !done});
        let end;
        while ((end = pending.indexOf('\n')) >= 0) {
          showBatchLine(pending.slice(0, end));
          pending = pending.slice(end + 1);
        }
        if (done) break;
      }
      const errors = state.batchLines.length - state.batchRecords.length;
      summary.textContent = state.batchRecords.length + ' isolate' +
        (state.batchRecords.length === 1 ? '' : 's') + ' identified, ' + errors + ' line' +
        (errors === 1 ? '' : 's') + ' with an error.';
      byId('download-csv').disabled = state.batchRecords.length === 0;
      byId('download-jsonl').disabled = state.batchLines.length === 0;
    } catch (error) {
      summary.textContent = 'The batch was not identified: ' + error.message;
    }
  }

  // A csv field as identify writes one: a text a spreadsheet would run as a formula gets a
  // leading "'", a control character (C0, DEL, C1) shows as "?", and a field holding a comma or
  // a quote is quoted.
  function csvField(text) {
    let field = String(text).replace(/[\u0000-\u001f\u007f-\u009f]/g, '?');
    if (/^[=+\-@\t\r]/.test(String(text))) field = "'" + field;
    if (/[",]/.test(field)) field = '"' + field.replace(/"/g, '""') + '"';
    return field;
  }

  function download(name, type, text) {
    const url = URL.createObjectURL(new Blob([text], {type: type}));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  function downloadCsv() {
    const lines = ['strain,best_match,identification_score,verdict'];
    for (const record of state.batchRecords) {
      const best = record.candidates[0];
      lines.push([record.strain, bestMatch(record),
        best ? fixed(best.identification_score, 3) : '', record.verdict].map(csvField).join(','));
    }
    download('batch.csv', 'text/csv', lines.join('\r\n') + '\r\n');
  }

  function downloadJsonLines() {
    download('batch.jsonl', 'application/x-ndjson', state.batchLines.join('\n') + '\n');
  }

  function readBatchFile() {
    const file = byId('batch-file').files[0];
    if (!file) return;
    file.text().then((text) => {
      byId('batch-lines').value = text;
    });
  }

  // --- Start ----------------------------------------------------------------------------------

  function start() {
    byId('database').addEventListener('change', (event) => {
      chooseDatabase(event.target.value).catch((error) => showError(error.message));
    });
    byId('strain').addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        identify();
      }
    });
    byId('entry').addEventListener('keydown', onEntryKey);
    byId('identify').addEventListener('click', identify);
    byId('clear').addEventListener('click', clearResults);
    byId('batch-run').addEventListener('click', runBatch);
    byId('batch-file').addEventListener('change', readBatchFile);
    byId('download-csv').addEventListener('click', downloadCsv);
    byId('download-jsonl').addEventListener('click', downloadJsonLines);
    window.addEventListener('beforeprint', stampDate);
    loadDatabases().catch((error) => showError(error.message));
  }

  start();
}());
