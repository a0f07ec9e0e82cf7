#!/usr/bin/python3
"""The page of `serve` in a real browser: Debian's chromium, driven through chromium-driver by
Debian's python3-selenium, headless, all tests in one browser session.

The program is started on --port 0 with catalogue row 1; the page is used as a user uses it
(the keyboard alone for the results) and read back from the screen. Exit status 0 when every
test passes, 1 when one fails, 77 (skipped) when no browser or driver is installed.

  page_test.py --program build/talvorx2 --earlier-program build/talvorx --data data
  page_test.py --program build/talvorx2 --data data --screenshot docs/serve.png
"""

import argparse
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import traceback
import urllib.request

SKIPPED = 77
POLL_SECONDS = 0.02
PATIENCE_SECONDS = 20

ECOLI = ('E1', '++-----+-0+---++0+')
PROTEUS = ('P1', '-++++++--++++-+---')
# A strain a spreadsheet would run as a formula, with quotes: guarded and quoted in csv.
PROTEUS_AS_FORMULA = ('=P1 "q"', PROTEUS[1])
ALL_POSITIVE = ('all positive', '+' * 18)
# Few tests done: seven candidates, long names and long typicalities.
FEW_DONE = ('K1', '+0-0+00+0000000+00')
# Half the tests of row 1 not done: next tests to do.
PARTIAL = ('H1', '++-0-0-+-0+-0-++0+')
# Typical of Klebsiella pneumoniae, whose score row 1's Klebsiella variicola shares.
KLEBSIELLA = ('K2', '--++-+-+----++++++')

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError as missing:
    print(f'page_test: skipped: python3-selenium is not installed ({missing})')
    sys.exit(SKIPPED)


def find_program(setting, default):
    """The browser or driver named by an environment setting, else Debian's, else on PATH."""
    named = os.environ.get(setting)
    if named:
        return named if os.access(named, os.X_OK) else None
    if os.access(default, os.X_OK):
        return default
    return shutil.which(os.path.basename(default))


class Server:
    """`PROGRAM serve --port 0 --row 1 MORE...`, started in the data folder."""

    def __init__(self, program, data, more=()):
        self.process = subprocess.Popen(
            [program, 'serve', '--port', '0', '--row', '1', *more], cwd=data,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        match = re.fullmatch(r'serving on (http://127\.0\.0\.1:(\d+)/)\n', line)
        if not match:
            self.stop()
            raise RuntimeError(f'the server printed {line!r}: {self.process.stderr.read()}')
        self.url = match.group(1)
        self.port = int(match.group(2))

    def stop(self):
        self.process.terminate()
        return self.process.wait(timeout=30)


def identify_json(program, data, lines, more=()):
    """What `identify --row 1 --format json MORE...` writes for the lines."""
    run = subprocess.run([program, 'identify', '--row', '1', '--format', 'json', *more], cwd=data,
                         input=''.join(f'{strain},{results}\n' for strain, results in lines),
                         capture_output=True, text=True, check=True)
    return [json.loads(line) for line in run.stdout.splitlines()]


def start_browser(chromium, chromedriver, downloads, profile):
    options = webdriver.ChromeOptions()
    options.binary_location = chromium
    for flag in ['--headless=new', '--disable-gpu', '--disable-dev-shm-usage',
                 '--disable-background-networking', '--disable-component-update',
                 '--disable-sync', '--no-first-run', '--window-size=1280,800',
                 f'--user-data-dir={profile}']:
        options.add_argument(flag)
    # The sandbox cannot start as root; a user's browser keeps it.
    if hasattr(os, 'geteuid') and os.geteuid() == 0:
        options.add_argument('--no-sandbox')
    options.add_experimental_option('prefs', {
        'download.default_directory': downloads,
        'download.prompt_for_download': False,
    })
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    driver = webdriver.Chrome(service=Service(executable_path=chromedriver), options=options)
    driver.execute_cdp_cmd('Page.setDownloadBehavior',
                           {'behavior': 'allow', 'downloadPath': downloads})
    return driver


def wait_for(driver, condition, what):
    return WebDriverWait(driver, PATIENCE_SECONDS, poll_frequency=POLL_SECONDS).until(
        lambda _: condition(), message=f'waited in vain for {what}')


def visible_text(driver, element_id):
    return driver.find_element(By.ID, element_id).text


def enter_isolate(driver, strain, results):
    """The strain typed in its field, then Tab to the first test, the results typed and Enter:
    the keyboard only."""
    strain_field = driver.find_element(By.ID, 'strain')
    strain_field.click()
    strain_field.send_keys(Keys.CONTROL, 'a')
    strain_field.send_keys(Keys.DELETE)
    strain_field.send_keys(strain)
    ActionChains(driver).send_keys(Keys.TAB).send_keys(results).send_keys(Keys.ENTER).perform()


def shown_result(driver):
    """Once the page shows an identification: the strain, verdict and candidate rows shown."""
    wait_for(driver, lambda: driver.find_element(By.ID, 'result').is_displayed(),
             'the identification')
    rows = []
    for row in driver.find_elements(By.CSS_SELECTOR, '#candidate-rows tr'):
        cells = row.find_elements(By.TAG_NAME, 'td')
        fill = row.find_element(By.CSS_SELECTOR, 'rect.bar-fill')
        rows.append({'species': cells[1].text, 'score': cells[2].text,
                     'bar': float(fill.get_attribute('width'))})
    return {'strain': visible_text(driver, 'report-strain'),
            'verdict': visible_text(driver, 'verdict'), 'candidates': rows}


class PageTests:
    def __init__(self, driver, server, program, data, downloads, earlier_program):
        self.driver = driver
        self.server = server
        self.program = program
        self.data = data
        self.downloads = downloads
        self.earlier_program = earlier_program

    def open_page(self, url=None):
        self.driver.get(url or self.server.url)
        wait_for(self.driver,
                 lambda: len(self.driver.find_elements(By.CSS_SELECTOR, '.test')) == 18,
                 'the tests of row 1')

    def test_the_tests_of_the_database_appear_with_their_full_names(self):
        self.open_page()
        with urllib.request.urlopen(self.server.url + 'api/databases/row-1') as answer:
            database = json.load(answer)
        names = [name.text for name in self.driver.find_elements(By.CSS_SELECTOR, '.test-name')]
        assert names == database['tests'], names
        assert self.driver.title == 'TALVORX2 \u2014 identification', self.driver.title
        menu = self.driver.find_element(By.ID, 'database')
        assert menu.get_attribute('value') == 'row-1'
        assert 'Row 1: Enterobacteriaceae' in menu.text, menu.text

    def test_a_typical_e_coli_by_keyboard_reads_as_identify_scores_it(self):
        self.open_page()
        enter_isolate(self.driver, *ECOLI)
        shown = shown_result(self.driver)
        record = identify_json(self.program, self.data, [ECOLI])[0]
        assert shown['strain'] == 'E1', shown
        expected = [(c['species'], f"{c['identification_score']:.3f}")
                    for c in record['candidates']]
        assert [(c['species'], c['score']) for c in shown['candidates']] == expected, shown
        assert shown['candidates'][0]['species'] == 'Escherichia coli', shown
        assert shown['verdict'].startswith('Low discrimination'), shown
        assert record['verdict'] == 'low discrimination'
        # A bar for each candidate, as long as its score.
        for candidate, row in zip(record['candidates'], shown['candidates']):
            assert abs(row['bar'] - 160 * candidate['identification_score']) < 1e-6, row
        thresholds = visible_text(self.driver, 'thresholds')
        assert '0.999' in thresholds and '0.001' in thresholds, thresholds

    def test_the_printed_report_is_one_a4_page(self):
        # The E. coli of the test before is on the page.
        printed = self.driver.execute_cdp_cmd('Page.printToPDF', {
            'preferCSSPageSize': True, 'printBackground': True})
        pdf = os.path.join(self.downloads, 'report.pdf')
        with open(pdf, 'wb') as out:
            out.write(base64.b64decode(printed['data']))
        info = subprocess.run(['pdfinfo', pdf], capture_output=True, text=True, check=True).stdout
        assert re.search(r'^Pages:\s+1$', info, re.M), info
        size = re.search(r'^Page size:\s+([\d.]+) x ([\d.]+) pts', info, re.M)
        assert size, info
        # A4 is 595.28 x 841.89 points; the browser rounds to its own units.
        assert abs(float(size.group(1)) - 595.28) < 1 and abs(float(size.group(2)) - 841.89) < 1, info
        text = subprocess.run(['pdftotext', '-layout', pdf, '-'], capture_output=True,
                              text=True, check=True).stdout
        with urllib.request.urlopen(self.server.url + 'api/databases') as answer:
            listed = json.load(answer)
        for needed in ['E1', 'Escherichia coli', 'talvorx2 1.0.0', '0.999', '0.001',
                       listed['databases'][0]['sha256'][0], 'Row 1: Enterobacteriaceae',
                       time.strftime('%Y')]:
            assert needed in text, (needed, text)

    def test_an_all_positive_isolate_reads_atypical(self):
        self.open_page()
        enter_isolate(self.driver, *ALL_POSITIVE)
        shown = shown_result(self.driver)
        assert identify_json(self.program, self.data, [ALL_POSITIVE])[0]['verdict'] == 'atypical'
        assert shown['verdict'].startswith('Atypical'), shown

    def test_names_and_strains_are_set_as_text(self):
        self.open_page()
        strain = '<img src=x id=injected> & <b>bold</b>'
        enter_isolate(self.driver, strain, ECOLI[1])
        wait_for(self.driver, lambda: visible_text(self.driver, 'report-strain') == strain,
                 'the strain as typed')
        assert not self.driver.find_elements(By.ID, 'injected')
        assert not self.driver.find_elements(By.CSS_SELECTOR, '#result b')

    def test_a_batch_shows_two_results_and_one_error_and_downloads_the_two(self):
        self.open_page()
        lines = f'{ECOLI[0]},{ECOLI[1]}\nbad line\n{PROTEUS_AS_FORMULA[0]},{PROTEUS_AS_FORMULA[1]}\n'
        self.driver.find_element(By.ID, 'batch-lines').send_keys(lines)
        self.driver.find_element(By.ID, 'batch-run').click()
        wait_for(self.driver, lambda: 'identified' in visible_text(self.driver, 'batch-summary'),
                 'the batch')
        rows = self.driver.find_elements(By.CSS_SELECTOR, '#batch-rows tr')
        assert len(rows) == 3, [row.text for row in rows]
        errors = self.driver.find_elements(By.CSS_SELECTOR, '#batch-rows tr.batch-error')
        assert len(errors) == 1 and 'line 2' in errors[0].text, errors[0].text
        assert 'Escherichia coli' in rows[0].text and 'Proteus mirabilis' in rows[2].text
        assert rows[2].text.startswith('=P1 "q"'), rows[2].text
        # The download is a Blob URL the page makes, not a data: URL.
        self.driver.execute_script("""
            window.madeUrls = [];
            const make = URL.createObjectURL;
            URL.createObjectURL = (blob) => { const url = make(blob); madeUrls.push(url); return url; };
        """)
        self.driver.find_element(By.ID, 'download-csv').click()
        made = self.driver.execute_script('return window.madeUrls')
        assert len(made) == 1 and made[0].startswith('blob:'), made
        csv_file = os.path.join(self.downloads, 'batch.csv')
        wait_for(self.driver, lambda: os.path.exists(csv_file), 'the CSV download')
        with open(csv_file, newline='') as downloaded:
            lines = downloaded.read().split('\r\n')
        records = identify_json(self.program, self.data, [ECOLI, PROTEUS_AS_FORMULA])
        assert lines == [
            'strain,best_match,identification_score,verdict',
            f"E1,Escherichia coli,{records[0]['candidates'][0]['identification_score']:.3f},"
            f"{records[0]['verdict']}",
            f"\"'=P1 \"\"q\"\"\",Proteus mirabilis,"
            f"{records[1]['candidates'][0]['identification_score']:.3f},{records[1]['verdict']}",
            ''], lines

    def test_every_control_has_an_accessible_name(self):
        self.open_page()
        controls = self.driver.find_elements(
            By.CSS_SELECTOR, 'button, input, select, textarea, [role="radio"]')
        assert len(controls) > 18 * 3, len(controls)
        unnamed = [control.get_attribute('id') or control.get_attribute('outerHTML')[:60]
                   for control in controls if not control.accessible_name.strip()]
        assert not unnamed, unnamed

    def test_the_page_fits_a_phone_and_a_laptop(self):
        for width, height in [(360, 740), (1280, 800)]:
            self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
                'width': width, 'height': height, 'deviceScaleFactor': 1,
                'mobile': width < 600})
            self.open_page()
            enter_isolate(self.driver, *FEW_DONE)
            assert len(shown_result(self.driver)['candidates']) == 7
            overflow = self.driver.execute_script(
                'return document.documentElement.scrollWidth - window.innerWidth')
            assert overflow <= 0, (width, overflow)
        self.driver.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})

    def test_the_earlier_edition_shows_no_perfect_score(self):
        earlier = Server(self.earlier_program, self.data)
        try:
            self.open_page(earlier.url)
            enter_isolate(self.driver, *ECOLI)
            shown = shown_result(self.driver)
            assert self.driver.title == 'TALVORX \u2014 identification', self.driver.title
            record = identify_json(self.earlier_program, self.data, [ECOLI])[0]
            assert [c['score'] for c in shown['candidates']] == [
                f"{c['identification_score']:.3f}" for c in record['candidates']], shown
            perfect = self.driver.find_elements(By.CSS_SELECTOR, '#candidates .perfect')
            assert perfect and not any(cell.is_displayed() for cell in perfect)
            assert visible_text(self.driver, 'report-program') == 'talvorx 1.0.0'
        finally:
            assert earlier.stop() == 0

    def test_the_next_tests_are_shown_and_n_reaches_the_best(self):
        self.open_page()
        enter_isolate(self.driver, *PARTIAL)
        shown_result(self.driver)
        record = identify_json(self.program, self.data, [PARTIAL], ['--next', '5'])[0]
        assert len(record['next_tests']) == 5, record
        rows = [[cell.text for cell in row.find_elements(By.TAG_NAME, 'td')]
                for row in self.driver.find_elements(By.CSS_SELECTOR, '#next-rows tr')]
        assert rows == [[next['test'], f"{next['gain_bits']:.3f}",
                         f"{next['if_positive']['species']} ({next['if_positive']['score']:.3f})",
                         f"{next['if_negative']['species']} ({next['if_negative']['score']:.3f})"]
                        for next in record['next_tests']], rows
        with urllib.request.urlopen(self.server.url + 'api/databases/row-1') as answer:
            tests = json.load(answer)['tests']
        best = tests.index(record['next_tests'][0]['test'])
        assert PARTIAL[1][best] == '0', best

        def focused_test():
            group = self.driver.switch_to.active_element.find_element(By.XPATH, '..')
            return group.get_attribute('data-index')
        # From a test's control (the last one, where Enter identified) and from a button.
        ActionChains(self.driver).send_keys('n').perform()
        wait_for(self.driver, lambda: focused_test() == str(best), 'the best next test')
        self.driver.find_element(By.ID, 'clear').send_keys('n')
        wait_for(self.driver, lambda: focused_test() == str(best), 'the best next test again')
        # Its result set, the isolate is identified again as identify scores it.
        ActionChains(self.driver).send_keys('+').send_keys(Keys.ENTER).perform()
        done = PARTIAL[1][:best] + '+' + PARTIAL[1][best + 1:]
        again = identify_json(self.program, self.data, [(PARTIAL[0], done)], ['--next', '5'])[0]
        wait_for(self.driver, lambda: visible_text(self.driver, 'next-rows').split('\n')[0]
                 .startswith(again['next_tests'][0]['test'] + ' '), 'the next tests again')

    def test_a_prior_chosen_changes_the_best_match_as_identify_does(self):
        with urllib.request.urlopen(self.server.url + 'api/databases/row-1') as answer:
            species = list(dict.fromkeys(json.load(answer)['species']))
        folder = tempfile.mkdtemp(prefix='talvorx-prior-')
        prior = os.path.join(folder, 'blood.tsv')
        with open(prior, 'w', encoding='utf-8') as out:
            out.write('species\tweight\n')
            for name in species:
                out.write(f"{name}\t{10 if name == 'Klebsiella variicola' else 1}\n")
        served = Server(self.program, self.data, ['--prior', 'blood=row-1:' + prior])
        try:
            self.open_page(served.url)
            choice = self.driver.find_element(By.ID, 'prior')
            assert [o.text for o in choice.find_elements(By.TAG_NAME, 'option')] == [
                'none', 'blood'], choice.text
            enter_isolate(self.driver, *KLEBSIELLA)
            plain = shown_result(self.driver)
            assert plain['candidates'][0]['species'] == 'Klebsiella pneumoniae', plain
            choice.send_keys('b')
            self.driver.find_element(By.ID, 'identify').click()
            record = identify_json(self.program, self.data, [KLEBSIELLA], ['--prior', prior])[0]
            expected = [(c['species'], f"{c['identification_score']:.3f}")
                        for c in record['candidates']]
            assert expected[0][0] == 'Klebsiella variicola', expected
            wait_for(self.driver, lambda: [(c['species'], c['score']) for c in
                                           shown_result(self.driver)['candidates']] == expected,
                     'the candidates under the prior')
        finally:
            assert served.stop() == 0
            shutil.rmtree(folder, ignore_errors=True)

    def test_the_log_shows_no_policy_violation_and_no_failed_request(self):
        entries = self.driver.get_log('browser')
        problems = [entry['message'] for entry in entries
                    if entry['level'] == 'SEVERE' or 'Content Security Policy' in entry['message']
                    or 'Failed to load' in entry['message']]
        assert not problems, problems


def run_tests(tests):
    # The log test reads what every test before it left in the log: it runs last.
    names = [name for name in PageTests.__dict__ if name.startswith('test_')]
    if tests.earlier_program is None:
        names.remove('test_the_earlier_edition_shows_no_perfect_score')
    failed = 0
    for name in names:
        try:
            getattr(tests, name)()
            print(f'PASS {name}')
        except Exception:  # every failure is reported, and the rest still run
            failed += 1
            print(f'FAIL {name}')
            traceback.print_exc(file=sys.stdout)
    print(f'{len(names) - failed} of {len(names)} page tests passed')
    return 1 if failed else 0


def take_screenshot(driver, server, path):
    """The page at 1280 x 800 with a typical E. coli identified, for the README."""
    driver.get(server.url)
    wait_for(driver, lambda: len(driver.find_elements(By.CSS_SELECTOR, '.test')) == 18, 'tests')
    driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
        'width': 1280, 'height': 800, 'deviceScaleFactor': 1, 'mobile': False})
    enter_isolate(driver, *ECOLI)
    shown_result(driver)
    driver.execute_script('window.scrollTo(0, 0)')
    driver.save_screenshot(path)
    print(f'wrote {path}')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program', required=True)
    parser.add_argument('--earlier-program', help='the earlier edition, whose page is checked too')
    parser.add_argument('--data', required=True)
    parser.add_argument('--screenshot')
    arguments = parser.parse_args()
    chromium = find_program('TALVORX_CHROMIUM', '/usr/bin/chromium')
    chromedriver = find_program('TALVORX_CHROMEDRIVER', '/usr/bin/chromedriver')
    if chromium is None or chromedriver is None:
        print('page_test: skipped: no chromium or chromedriver is installed '
              '(scripts/install-deps.sh installs Debian\'s chromium and chromium-driver)')
        return SKIPPED
    server = Server(os.path.abspath(arguments.program), os.path.abspath(arguments.data))
    downloads = tempfile.mkdtemp(prefix='talvorx-downloads-')
    profile = tempfile.mkdtemp(prefix='talvorx-chromium-')
    driver = None
    outcome = 1
    try:
        driver = start_browser(chromium, chromedriver, downloads, profile)
        if arguments.screenshot:
            take_screenshot(driver, server, os.path.abspath(arguments.screenshot))
            outcome = 0
        else:
            earlier = arguments.earlier_program and os.path.abspath(arguments.earlier_program)
            outcome = run_tests(PageTests(driver, server, os.path.abspath(arguments.program),
                                          os.path.abspath(arguments.data), downloads, earlier))
    finally:
        if driver is not None:
            driver.quit()
        status = server.stop()
        shutil.rmtree(downloads, ignore_errors=True)
        shutil.rmtree(profile, ignore_errors=True)
    if status != 0:
        print(f'FAIL the server ended with status {status} on SIGTERM')
        return 1
    return outcome


if __name__ == '__main__':
    sys.exit(main())
