#!/usr/bin/python3
"""The web pages in Debian's headless Chromium, served as make serve serves them.

Usage: tests/web/browser_test.py SITE_DIR NATIVE_BUILD_DIR

A moment of a link (at=) equals the native program's snapshot of that time pixel for
pixel; keys typed into the live page reach the movie; neither page logs an error or a
warning. Where Chromium cannot start, says so and passes.
"""
import base64
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

SITE, BUILD = (os.path.abspath(p) for p in sys.argv[1:3])
del sys.argv[1:3]
SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "serve")
WIDTH, HEIGHT = 720, 400


def native_picture(movie, keys, when, folder):
    """The native headless run's snapshot at `when` as raw RGB bytes."""
    png = os.path.join(folder, f"{movie}-{when}.png")
    subprocess.run([os.path.join(BUILD, movie), "--headless", "--keys", keys, "--snapshot", f"{when}={png}"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    with open(png, "rb") as file:
        return rgb_of_png(file.read())


def rgb_of_png(data):
    return subprocess.run(["convert", "png:-", "-depth", "8", "rgb:-"], input=data, stdout=subprocess.PIPE,
                          check=True).stdout


def without_cursor_lines(rgb):
    """The picture without scan lines 13 and 14 of each cell row, where the cursor blinks."""
    row = 3 * WIDTH
    return b"".join(rgb[y * row:(y + 1) * row] for y in range(HEIGHT) if y % 16 not in (13, 14))


class Pages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = subprocess.Popen([sys.executable, SERVE, SITE, "0"], stdout=subprocess.PIPE,
                                      stderr=subprocess.DEVNULL, text=True)
        cls.address = cls.server.stdout.readline().split(" at ")[1].strip()
        cls.folder = tempfile.mkdtemp(prefix="pages-")
        try:
            from selenium import webdriver
            options = webdriver.ChromeOptions()
            options.binary_location = "/usr/bin/chromium"
            for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                             f"--user-data-dir={cls.folder}/profile", "--window-size=720,400"):
                options.add_argument(argument)
            options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
            service = webdriver.ChromeService(executable_path="/usr/bin/chromedriver") \
                if hasattr(webdriver, "ChromeService") else webdriver.chrome.service.Service("/usr/bin/chromedriver")
            cls.browser = webdriver.Chrome(options=options, service=service)
        except Exception as error:  # no Chromium, no driver, no Selenium: nothing to test with
            cls.server.terminate()
            raise unittest.SkipTest(f"Chromium cannot start here: {str(error).splitlines()[0]}")
        cls.browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": False})

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.terminate()
        cls.server.wait()
        cls.server.stdout.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def open(self, page):
        self.browser.get(self.address + page)

    def state(self):
        return self.browser.execute_script("return document.body.dataset.state")

    def wait_for(self, condition, seconds, what):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if condition():
                return
            time.sleep(0.05)
        self.fail(f"{what}: not within {seconds} s (page state {self.state()!r})")

    def canvas(self):
        """The canvas's pixels as RGB, read as a PNG (reading them back one by one would
        make the browser advise the page on its canvas)."""
        url = self.browser.execute_script("return document.getElementById('screen').toDataURL('image/png')")
        return rgb_of_png(base64.b64decode(url.split(",", 1)[1]))

    def console_complaints(self):
        return [entry for entry in self.browser.get_log("browser") if entry["level"] in ("WARNING", "SEVERE")]

    def test_a_moment_is_the_native_snapshot_pixel_for_pixel(self):
        moments = [("brassmoor", "n 2 n", "16"),   # the opening page in the ROM font
                   ("brassmoor", "n 2 1", "16"),   # the same page in the Oscar font
                   ("quillhaven", "n 2 n 1 Space@600 Space+500", "20"),
                   ("quillhaven", "n 2 n 1 Space@600 Space+500", "250"),
                   ("quillhaven", "n 2 n 1 Space@600 Space+500", "400")]  # the chase
        for movie, keys, when in moments:
            with self.subTest(movie=movie, keys=keys, at=when):
                self.open(f"{movie}.html?keys={keys.replace(' ', '%20').replace('+', '%2B')}&at={when}")
                self.wait_for(lambda: self.state() == "stopped", 10, "the moment shown")
                shown = rgb_of_png(self.browser.get_screenshot_as_png())
                self.assertEqual(len(shown), 3 * WIDTH * HEIGHT, "the window shows the canvas at scale 1")
                self.assertTrue(shown == native_picture(movie, keys, when, self.folder),
                                "the screenshot differs from the native snapshot")
                self.assertEqual(self.console_complaints(), [])

    def test_keys_reach_the_live_movie_and_esc_in_a_pause_ends_it(self):
        asked = without_cursor_lines(native_picture("brassmoor", "", "end", self.folder))
        answered = without_cursor_lines(native_picture("brassmoor", "n", "end", self.folder))
        ended = without_cursor_lines(native_picture("brassmoor", "n 2 n Esc@16", "end", self.folder))
        self.open("brassmoor.html")
        self.wait_for(lambda: without_cursor_lines(self.canvas()) == asked, 5, "the first question")
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        ActionChains(self.browser).send_keys("n").perform()
        # The style demonstration plays and the movie asks for a style.
        self.wait_for(lambda: without_cursor_lines(self.canvas()) == answered, 30, "the style demonstration")
        ActionChains(self.browser).send_keys("2").send_keys("n").perform()
        # Esc cuts a pause short by ending the movie; until the first pause, nothing takes it.
        def ended_by_esc():
            ActionChains(self.browser).send_keys(Keys.ESCAPE).perform()
            return self.state() == "ended"
        self.wait_for(ended_by_esc, 60, "the end by Esc")
        self.assertEqual(without_cursor_lines(self.canvas()), ended, "the closing screen")
        status = self.browser.execute_script("return document.getElementById('status').textContent")
        self.assertEqual(status, "Brassmoor has ended.", "Esc leaves a blank screen, and the page says so")
        self.assertEqual(self.console_complaints(), [])

    def test_a_moment_past_the_end_shows_the_closing_line(self):
        keys = "n 2 n d g y s Space@800 Space+200"
        self.open(f"brassmoor.html?keys={keys.replace(' ', '%20').replace('+', '%2B')}&at=5000")
        self.wait_for(lambda: self.state() == "ended", 10, "the end")
        self.assertTrue(self.canvas() == native_picture("brassmoor", keys, "end", self.folder))
        status = self.browser.execute_script("return document.getElementById('status').textContent")
        self.assertIn("Thanks for watching!", status)

    def test_start_plays_from_there_and_the_player_keys_pause_it(self):
        # The opening page stands still from 14 s to 19 s.
        page = native_picture("brassmoor", "n 2 n", "16", self.folder)
        self.open("brassmoor.html?keys=n%202%20n&start=15")
        self.wait_for(lambda: self.canvas() == page, 5, "the opening page, played from 15 s")
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        ActionChains(self.browser).key_down(Keys.CONTROL).send_keys("s").key_up(Keys.CONTROL).perform()
        status = lambda: self.browser.execute_script("return document.getElementById('status').textContent")
        self.wait_for(lambda: status() == "paused", 5, "the paused mark")
        self.assertEqual(self.state(), "playing")
        self.assertEqual(self.console_complaints(), [])

    def test_a_malformed_parameter_is_reported_on_the_page(self):
        for query, named in (("keys=n%20Bogus", "Bogus"), ("at=soon", "at=soon"), ("speed=5", "speed=5")):
            with self.subTest(query=query):
                self.open(f"quillhaven.html?{query}")
                self.wait_for(lambda: self.state() == "failed", 5, "the refusal")
                status = self.browser.execute_script("return document.getElementById('status').textContent")
                self.assertIn(named, status)


if __name__ == "__main__":
    unittest.main(verbosity=2)
