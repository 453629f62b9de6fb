#!/usr/bin/python3
"""Opens an HTML page in headless Chromium, talking the DevTools protocol over a pipe
(--remote-debugging-pipe: JSON messages ended by a NUL byte on descriptors 3 and 4), and
prints one JSON object per window size: console errors, requests that left the file, the
images' natural sizes, every table's rows by its id, the h1's text, the number of script
elements; a screenshot of each size and the page printed at it go into OUT_DIR.

usage: report_browser.py CHROMIUM PAGE.html OUT_DIR WIDTHxHEIGHT...
Exit 77 with the reason on stdout when the browser cannot be started."""

import base64
import json
import os
import subprocess
import sys
import tempfile

SIZES_SCRIPT = r"""JSON.stringify({
  images: Array.from(document.images).map(i => ({
    data: i.src.startsWith("data:"), width: i.naturalWidth, height: i.naturalHeight,
    complete: i.complete})),
  tables: Object.fromEntries(Array.from(document.querySelectorAll("table")).map(t =>
    [t.id, Array.from(t.rows).map(r => Array.from(r.cells).map(c => c.textContent))])),
  h1: document.querySelector("h1").textContent,
  scripts: document.querySelectorAll("script").length,
  scrollWidth: document.documentElement.scrollWidth,
  pre: Array.from(document.querySelectorAll("pre")).map(p => p.textContent)})"""


class Browser:
    def __init__(self, chromium, profile):
        to_child_r, self.to_child = os.pipe()
        self.from_child, from_child_w = os.pipe()
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--hide-scrollbars", "--user-data-dir=" + profile,
                 "--remote-debugging-pipe", "about:blank"]
        if os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")  # the sandbox refuses to run as root

        def descriptors():
            # copies first, as either end may already be 3 or 4; dup2 leaves them open
            # across exec, and the pipes' own ends close there
            reads, writes = os.dup(to_child_r), os.dup(from_child_w)
            os.dup2(reads, 3)
            os.dup2(writes, 4)

        self.process = subprocess.Popen([chromium] + flags, preexec_fn=descriptors,
                                        close_fds=False, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        os.close(to_child_r)
        os.close(from_child_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []

    def receive(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.from_child, 1 << 16)
            if not chunk:
                raise EOFError("the browser closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, session=None, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self.to_child, json.dumps(message).encode() + b"\0")
        while True:
            reply = self.receive()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            self.events.append(reply)

    def wait_for(self, method):
        for i, event in enumerate(self.events):
            if event.get("method") == method:
                return self.events.pop(i)
        while True:
            event = self.receive()
            if event.get("method") == method:
                return event
            self.events.append(event)

    def close(self):
        try:
            self.call("Browser.close")
        except (EOFError, OSError, RuntimeError):
            pass
        self.process.wait(timeout=60)


def look(browser, url, width, height, shot):
    target = browser.call("Target.createTarget", url="about:blank")["targetId"]
    session = browser.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
    for domain in ("Page", "Runtime", "Log", "Network"):
        browser.call(domain + ".enable", session)
    browser.call("Emulation.setDeviceMetricsOverride", session, width=width, height=height,
                 deviceScaleFactor=1, mobile=width < 600)
    browser.events.clear()
    browser.call("Page.navigate", session, url=url)
    browser.wait_for("Page.loadEventFired")
    found = json.loads(browser.call("Runtime.evaluate", session, expression=SIZES_SCRIPT,
                                    returnByValue=True)["result"]["value"])
    shot_data = browser.call("Page.captureScreenshot", session, format="png")["data"]
    with open(shot, "wb") as out:
        out.write(base64.b64decode(shot_data))
    errors, outside = [], []
    for event in browser.events:
        method, params = event.get("method"), event.get("params", {})
        if method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
            errors.append(json.dumps(params.get("args")))
        elif method == "Runtime.exceptionThrown":
            errors.append(json.dumps(params.get("exceptionDetails")))
        elif method == "Log.entryAdded" and params["entry"].get("level") == "error":
            errors.append(params["entry"].get("text"))
        elif method == "Network.requestWillBeSent":
            request_url = params["request"]["url"]
            if not (request_url == url or request_url.startswith("data:")):
                outside.append(request_url)
    # printed as a browser prints it to paper
    pdf = browser.call("Page.printToPDF", session, printBackground=True)["data"]
    with open(shot[:-len(".png")] + ".pdf", "wb") as out:
        out.write(base64.b64decode(pdf))
    browser.call("Target.closeTarget", targetId=target)
    found.update(errors=errors, outside=outside, screenshot=shot)
    return found


def main():
    chromium, page, out_dir = sys.argv[1:4]
    if not os.access(chromium, os.X_OK):
        print("skipped: %s is not installed (scripts/install-deps.sh installs it)" % chromium)
        return 77
    url = "file://" + os.path.abspath(page)
    with tempfile.TemporaryDirectory() as profile:
        try:
            browser = Browser(chromium, profile)
            browser.call("Browser.getVersion")
        except (EOFError, OSError) as e:
            print("skipped: %s does not start here (%s)" % (chromium, e))
            return 77
        try:
            for size in sys.argv[4:]:
                width, height = (int(v) for v in size.split("x"))
                shot = os.path.join(out_dir, "report-%dx%d.png" % (width, height))
                print(json.dumps(dict(look(browser, url, width, height, shot),
                                      width=width, height=height)))
        finally:
            browser.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
