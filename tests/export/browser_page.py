#!/usr/bin/env python3
"""The web page of the export in a real browser (headless Chromium through Selenium):
on a phone (390 x 844) every table fits the screen and every shooter and group shows its
section under the name; on a desktop (1366 x 768) the section stands in its column; the
page printed to an A4 PDF keeps every word on the paper (pdftotext -bbox), the members
of the groups included.

Usage: browser_page.py KORVANE_CLI FILE.krv... [--shots FOLDER]
Each file is checked as it is and with club names of about 40 characters that share
their first 30. With --shots the screenshots of the first file go into FOLDER.
Exit 77 (skipped) when Selenium, the Chromium driver or pdftotext is not installed."""
import base64
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from headless_chromium import browser, screen  # noqa: E402 (skips the test without Selenium)
from selenium.webdriver.common.by import By  # noqa: E402

if not shutil.which("pdftotext"):
    print("pdftotext (poppler-utils) is not installed")
    sys.exit(77)

args = sys.argv[1:]
shots = None
if "--shots" in args:
    at = args.index("--shots")
    shots = args[at + 1]
    del args[at:at + 2]
cli, sources = args[0], args[1:]

# Clubs whose names tell them apart only at their end.
LONG_CLUBS = ["Pistolen- und Gewehrsch&#252;tzen D&#252;bendorf-Gfenn %d" % n for n in (12, 3, 7)]
MM = 72 / 25.4  # PDF points per millimetre
PAGE_MARGIN_MM = 15  # @page margin of the page

errors = []


def check(condition, message):
    if not condition:
        errors.append(message)


def long_names(source, target):
    """The competition with every section renamed to a long name; the rest as it is."""
    with open(source, "rb") as f:
        text = f.read().decode("ascii")
    block = re.search(r"<sektionen>.*?</sektionen>", text, re.S)
    names = iter(LONG_CLUBS * 20)
    renamed = re.sub(r'(<name xsi:type="xsd:string">)[^<]*(</name>)',
                     lambda m: m.group(1) + next(names) + m.group(2), block.group(0))
    with open(target, "wb") as f:
        f.write((text[:block.start()] + renamed + text[block.end():]).encode("ascii"))


def export_page(krv, html):
    subprocess.run([cli, "export", krv, "--format", "html", html], check=True,
                   env=dict(os.environ, KORVANE_HOME=os.path.dirname(html)))


OVERFLOW = """return [...document.querySelectorAll('.tabelle')].filter(
    t => t.scrollWidth > t.clientWidth + 1).map(t => t.getAttribute('aria-label'));"""
# Per ranking with a section column: [name cell text, its second line, shown?, section cell].
SECOND_LINES = """
const out = [];
for (const t of document.querySelectorAll('section table')) {
  const heads = [...t.querySelectorAll('thead th')].map(th => th.textContent);
  const sektion = heads.indexOf('Sektion');
  const name = heads.indexOf('Name') >= 0 ? heads.indexOf('Name') : heads.indexOf('Gruppenname');
  if (sektion < 0 || name < 0) continue;
  for (const tr of t.querySelectorAll('tbody tr')) {
    const cells = tr.children;
    const v = cells[name].querySelector('.v');
    out.push([t.closest('section').id, v ? v.textContent : null,
              v ? getComputedStyle(v).display !== 'none' && v.offsetHeight > 0 : false,
              cells[sektion].textContent, getComputedStyle(cells[sektion]).display !== 'none']);
  }
}
return out;"""
MEMBERS = """return [...document.querySelectorAll('section table')].flatMap(t => {
  const heads = [...t.querySelectorAll('thead th')].map(th => th.textContent);
  const m = heads.indexOf('Mitglieder');
  return m < 0 ? [] : [...t.querySelectorAll('tbody tr')].map(tr => tr.children[m].textContent);
});"""


def check_screens(driver, url, name, shot_prefix):
    # The phone: every table within the screen, the section under every name.
    screen(driver, 390, 844, True)
    driver.get(url)
    check(driver.execute_script("return document.documentElement.scrollWidth") <= 390,
          f"{name}: the page is wider than the phone")
    wide = driver.execute_script(OVERFLOW)
    check(not wide, f"{name}: tables wider than the phone: {wide}")
    lines = driver.execute_script(SECOND_LINES)
    check(lines, f"{name}: no ranking with sections")
    for section, second, shown, sektion, column in lines:
        if not sektion:
            continue
        check(second == sektion and shown and not column,
              f"{name} {section}: on the phone {second!r} (shown {shown}) under the name, "
              f"expected the section {sektion!r}")
    if shot_prefix:
        for anchor, file in (("gruppen", "web-phone-gruppen.png"),
                             ("statistik", "web-phone-statistik.png")):
            driver.execute_script(f"document.getElementById('{anchor}').scrollIntoView()")
            driver.save_screenshot(os.path.join(shot_prefix, file))

    # The desktop: the section in its own column, no second line.
    screen(driver, 1366, 768, False)
    driver.get(url)
    for section, second, shown, sektion, column in driver.execute_script(SECOND_LINES):
        check(not shown and column, f"{name} {section}: the desktop shows {second!r} twice")
    if shot_prefix:
        driver.execute_script("document.getElementById('gruppen').scrollIntoView()")
        driver.save_screenshot(os.path.join(shot_prefix, "web-desktop-gruppen.png"))
    return driver.execute_script(MEMBERS)


def pdf_words(pdf, folder):
    """Every word of the PDF with its box, and the pages' sizes."""
    out = os.path.join(folder, "bbox.html")
    subprocess.run(["pdftotext", "-bbox", pdf, out], check=True)
    with open(out, encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r"<!DOCTYPE[^>]*>", "", text).replace("&nbsp;", " ")
    root = ET.fromstring(re.sub(r' xmlns="[^"]*"', "", text, count=1))
    pages = []
    for page in root.iter("page"):
        words = [(w.text or "", float(w.get("xMin")), float(w.get("xMax")),
                  float(w.get("yMin")), float(w.get("yMax"))) for w in page.iter("word")]
        pages.append((float(page.get("width")), float(page.get("height")), words))
    return pages


def check_print(driver, url, name, members, folder):
    screen(driver, 1366, 768, False)
    driver.get(url)
    pdf = os.path.join(folder, name + ".pdf")
    data = driver.execute_cdp_cmd("Page.printToPDF", {"preferCSSPageSize": True,
                                                      "printBackground": True})
    with open(pdf, "wb") as f:
        f.write(base64.b64decode(data["data"]))
    pages = pdf_words(pdf, folder)
    check(pages, f"{name}: the PDF has no pages")
    printed = set()
    for number, (width, height, words) in enumerate(pages, 1):
        check(abs(width - 210 * MM) < 2 and abs(height - 297 * MM) < 2,
              f"{name}: page {number} is {width:.0f} x {height:.0f} pt, not A4")
        # Within the page's margins, give or take a point.
        low, high = PAGE_MARGIN_MM * MM - 1, width - PAGE_MARGIN_MM * MM + 1
        for word, x0, x1, y0, y1 in words:
            printed.add(word)
            check(low <= x0 and x1 <= high and y0 >= 0 and y1 <= height,
                  f"{name}: page {number}: {word!r} off the page ({x0:.0f}..{x1:.0f} of "
                  f"{low:.0f}..{high:.0f})")
    # The members wrap within the page: every word of theirs is printed.
    for cell in members:
        for word in cell.split():
            check(word in printed, f"{name}: the member word {word!r} is not printed")
    return len(pages)


with tempfile.TemporaryDirectory() as folder:
    driver = browser(folder)
    try:
        for n, source in enumerate(sources):
            stem = os.path.splitext(os.path.basename(source))[0]
            lang = os.path.join(folder, stem + "-lang.krv")
            long_names(source, lang)
            for krv, name in ((source, stem), (lang, stem + "-lang")):
                html = os.path.join(folder, name + ".html")
                export_page(krv, html)
                url = "file://" + html
                members = check_screens(driver, url, name,
                                        shots if shots and n == 0 and krv == source else None)
                check(members, f"{name}: no group members on the page")
                pages = check_print(driver, url, name, members, folder)
                print(f"{name}: phone and desktop checked, {pages} printed pages")
    finally:
        driver.quit()

for e in errors:
    print(e, file=sys.stderr)
sys.exit(1 if errors else 0)
