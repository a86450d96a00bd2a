#!/usr/bin/env python3
"""A real browser at a station: headless Chromium joins korvane-cli serve with the code
and enters three results by keyboard alone; the host's file then has them.

Usage: browser_station.py KORVANE_CLI FILE.krv [SCREENSHOT_FOLDER]
Exit 77 (skipped) when Selenium or the Chromium driver is not installed."""
import csv
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from headless_chromium import browser, screen  # noqa: E402 (skips the test without Selenium)
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support import expected_conditions as EC  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

cli, source = sys.argv[1], sys.argv[2]
shots = sys.argv[3] if len(sys.argv) > 3 else None
PHONE = (390, 844)  # the page's width and height in CSS pixels


def results(path):
    """{licence: (points, course)} of every shooter of the file, from the list of all shooters."""
    with tempfile.TemporaryDirectory() as out:
        csv_path = os.path.join(out, "teilnehmer.csv")
        subprocess.run([cli, "export", path, "--format", "csv", csv_path, "--list",
                        "teilnehmer"], check=True)
        with open(csv_path, encoding="utf-8-sig", newline="") as f:
            rows = list(csv.DictReader(f, delimiter=";"))
    return {int(r["Lizenz"]): (int(r["Resultat"] or 0), r["Kurs"]) for r in rows if r["Lizenz"]}


with tempfile.TemporaryDirectory() as folder:
    krv = os.path.join(folder, "wettkampf.krv")
    shutil.copy(source, krv)
    before = results(krv)
    # Two shooters with a course and no result yet, and one whose result is replaced:
    # the station answers that question with the keyboard too.
    free = sorted(l for l, (punkte, kurs) in before.items() if punkte == 0 and kurs)
    entered = sorted(l for l, (punkte, kurs) in before.items() if 0 < punkte < 90 and kurs)
    assert len(free) >= 2 and len(entered) >= 2, (free, entered)
    wanted = {free[0]: 67, free[1]: 74, entered[0]: before[entered[0]][0] + 3}

    serve = subprocess.Popen([cli, "serve", krv, "--port", "0", "--bind", "127.0.0.1"],
                             stdout=subprocess.PIPE, text=True)
    url = code = None
    while code is None:
        line = serve.stdout.readline()
        if not line:
            sys.exit("korvane-cli serve ended: no code")
        m = re.search(r"(http://127\.0\.0\.1:\d+/)", line)
        url = m.group(1) if m else url
        m = re.search(r"Station: (\d{6})", line)
        code = m.group(1) if m else None

    driver = browser(folder)
    try:
        screen(driver, PHONE[0], PHONE[1], True)
        wait = WebDriverWait(driver, 20)
        driver.get(url)
        wait.until(EC.visibility_of_element_located((By.ID, "name")))
        shown = driver.execute_script("return [window.innerWidth, window.innerHeight]")
        assert tuple(shown) == PHONE, shown
        if shots:
            driver.save_screenshot(os.path.join(shots, "station-anmelden.png"))
        # Keyboard alone: the name field has the focus, Tab goes to the code.
        active = driver.switch_to.active_element
        assert active.get_attribute("id") == "name", active.get_attribute("id")
        active.send_keys("Tisch 1", Keys.TAB)
        driver.switch_to.active_element.send_keys(code, Keys.RETURN)
        wait.until(EC.visibility_of_element_located((By.ID, "lizenz")))
        for lizenz, punkte in wanted.items():
            wait.until(lambda d: d.switch_to.active_element.get_attribute("id") == "lizenz")
            driver.switch_to.active_element.send_keys(str(lizenz), Keys.RETURN)
            wait.until(lambda d: d.switch_to.active_element.get_attribute("id") == "resultat")
            field = driver.switch_to.active_element
            field.send_keys(Keys.CONTROL, "a")
            field.send_keys(str(punkte), Keys.RETURN)
            if before[lizenz][0] > 0:
                # "Resultat ersetzen?": No has the focus, as in the program's questions.
                wait.until(EC.visibility_of_element_located((By.ID, "fragen")))
                assert "Bisher" not in driver.find_element(By.ID, "fragenListe").text
                assert driver.switch_to.active_element.get_attribute("id") == "nein"
                if shots:
                    driver.save_screenshot(os.path.join(shots, "station-frage.png"))
                driver.switch_to.active_element.send_keys(Keys.SHIFT, Keys.TAB)
                driver.switch_to.active_element.send_keys(Keys.RETURN)
            wait.until(EC.text_to_be_present_in_element((By.ID, "meldung"), "Gespeichert"))
            wait.until(lambda d: d.find_element(By.ID, "lizenz").get_attribute("value") == "")
        rows = driver.find_elements(By.CSS_SELECTOR, "#liste tbody tr")
        assert len(rows) == 3, len(rows)
        if shots:
            # A shooter looked up, as the station sees him before Return.
            driver.switch_to.active_element.send_keys(str(entered[1]), Keys.RETURN)
            wait.until(lambda d: d.switch_to.active_element.get_attribute("id") == "resultat")
            driver.save_screenshot(os.path.join(shots, "station-erfassen.png"))
    finally:
        driver.quit()
        serve.send_signal(signal.SIGTERM)
        serve.wait(30)

    after = results(krv)
    for lizenz, punkte in wanted.items():
        assert after[lizenz][0] == punkte, (lizenz, after[lizenz], punkte)
    print("browser station: three results entered by keyboard are in the file")
