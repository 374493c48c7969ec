#!/usr/bin/python3
"""A default video export as its viewers get it: a minute of movie two as .mp4 is H.264
High in yuv420p that Debian's headless Chromium decodes, and at ten still moments of it
the decoded frame shows the PNG snapshot of that moment, every dot within a few levels.

Usage: tests/video/shared_video_test.py BUILD_DIR
"""
import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

BUILD = os.path.abspath(sys.argv[1])
del sys.argv[1]
KEYS = "n 1 n 1 Space@600 Space+500"
TOLERANCE = 8


def rgb(command):
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout


class SharedVideo(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="shared-video-")
        cls.video = os.path.join(cls.folder, "minute.mp4")
        program = [os.path.join(BUILD, "quillhaven"), "--headless", "--keys", KEYS, "--max-seconds", "60"]
        subprocess.run(program + ["--video", cls.video], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       check=False)
        # Frames start where the screen changed. A still moment is the middle of a picture
        # that stands a tenth of a second or more (the cursor blinks every eight beats, a
        # fade changes the picture at every beat); ten of them, spread over the minute,
        # are snapshot by the same run again.
        cls.starts = sorted(float(t) for t in subprocess.run(
            ["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "packet=pts_time", "-of", "csv=p=0",
             cls.video], stdout=subprocess.PIPE, text=True, check=True).stdout.split())
        stills = [round((a + b) / 2, 3) for a, b in zip(cls.starts, cls.starts[1:] + [60.0]) if b - a >= 0.1]
        cls.moments = [stills[i * len(stills) // 10] for i in range(10)] if len(stills) >= 10 else stills
        snapshots = []
        for when in cls.moments:
            snapshots += ["--snapshot", f"{when}={cls.folder}/at-{when}.png"]
        subprocess.run(program + snapshots, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def test_profile_and_pixels_are_what_players_take(self):
        probe = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                "stream=codec_name,profile,pix_fmt,width,height", "-of", "default=nw=1", self.video],
                               stdout=subprocess.PIPE, text=True, check=True).stdout.split()
        self.assertEqual(sorted(probe), sorted(["codec_name=h264", "profile=High", "pix_fmt=yuv420p", "width=1440",
                                                "height=800"]))

    def test_ten_still_moments_show_their_snapshots(self):
        self.assertEqual(len(self.moments), 10, "a minute of movie two has ten still moments")
        for when in self.moments:
            shown = max(start for start in self.starts if start <= when)
            # That frame decoded to RGB at its own size (each chroma sample on its own 2x2
            # pixels), then each 2x2 dot averaged back to one.
            decoded = rgb(["ffmpeg", "-v", "error", "-i", self.video, "-ss", f"{shown:.6f}", "-frames:v", "1", "-vf",
                           "format=rgb24,scale=720:400:flags=area", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"])
            snapshot = rgb(["convert", f"{self.folder}/at-{when}.png", "-depth", "8", "rgb:-"])
            self.assertEqual(len(decoded), len(snapshot), when)
            worst = max(abs(a - b) for a, b in zip(decoded, snapshot))
            self.assertLessEqual(worst, TOLERANCE, f"at {when} s a dot is {worst} levels off")

    def test_chromium_decodes_a_frame(self):
        chromium = shutil.which("chromium")
        if chromium is None:
            self.skipTest("no chromium on the path")
        with open(os.path.join(self.folder, "index.html"), "w") as page:
            page.write("""<!doctype html><pre id="out">waiting</pre><video muted src="minute.mp4"></video><script>
const video = document.querySelector('video'), out = document.getElementById('out');
video.addEventListener('error', () => out.textContent = 'error ' + video.error.code);
video.requestVideoFrameCallback((now, frame) => out.textContent = 'frame ' + frame.width + 'x' + frame.height);
video.play();
</script>""")
        handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=self.folder)
        handler.log_message = lambda *args: None
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        try:
            flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", f"--user-data-dir={self.folder}/profile",
                     "--autoplay-policy=no-user-gesture-required", "--virtual-time-budget=15000", "--dump-dom"]
            if hasattr(os, "geteuid") and os.geteuid() == 0:
                flags.append("--no-sandbox")
            dom = subprocess.run([chromium] + flags + [f"http://127.0.0.1:{server.server_port}/index.html"],
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, timeout=120).stdout
        finally:
            server.shutdown()
        self.assertIn('<pre id="out">frame 1440x800</pre>', dom)


if __name__ == "__main__":
    unittest.main()
