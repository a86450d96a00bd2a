"""Headless Chromium through Selenium for the browser tests: the test is skipped (exit 77)
when Selenium or the Chromium driver is not installed."""
import os
import shutil
import sys

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
except ImportError:
    print("python3-selenium is not installed")
    sys.exit(77)

DRIVER = shutil.which("chromedriver") or "/usr/bin/chromedriver"
if not os.path.exists(DRIVER):
    print("chromium-driver is not installed")
    sys.exit(77)


def browser(folder):
    """A headless Chromium with its profile in folder."""
    options = webdriver.ChromeOptions()
    options.add_argument("--headless=new")
    options.add_argument("--no-sandbox")
    options.add_argument("--disable-dev-shm-usage")
    options.add_argument("--user-data-dir=" + os.path.join(folder, "profile"))
    return webdriver.Chrome(service=Service(DRIVER), options=options)


def screen(driver, width, height, mobile):
    """Shows the page at width x height CSS pixels: headless Chromium keeps its window at
    least 500 pixels wide, so a phone's screen is set through the DevTools protocol."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile})
