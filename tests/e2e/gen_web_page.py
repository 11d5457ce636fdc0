#!/usr/bin/env python3
"""The web page of the all-files list, end to end.

`arbolet GEN` writes the page (AllFiles.Html.Scr, turned on by the one line
WebFilesList) for the demo node and for a node whose area names, group
tags, file names and descriptions are hostile: markup, references, quotes,
comment closers, a <script> inside a FILE_ID.DIZ, and a description line so
full of special characters that its HTML form is longer than a script value.
Then:

- tidy checks the page as HTML and finds no error;
- headless Chromium reads it (--dump-dom): the DOM holds a section for every
  area that has entries and, in it, a row for every entry of the area's
  description list as GEN wrote it, with its name and every description line
  as text; the table of contents links every area; no element or attribute
  comes from the texts; the only script is the page's own;
- a copy of the page with a measuring script added shows that it needs no
  sideways scrolling at 390 pixels, and that the search box filters rows;
- screenshots at 1280x800 and 390x844 are taken into a temporary directory
  (kept where ARBOLET_SCREENSHOTS names a directory, to be looked at).

GEN also goes on with the new-files list when the page cannot be written,
and ends as a failed run; WebFilesScript names another script.

Chromium and tidy are peers: without them those steps are skipped (and fail
under CI). The demo node needs arj and lame.
"""

import html.parser
import os
import shutil
import struct
import subprocess
import sys
import tempfile

from arbolet_home import BIN_DIR
from gen_support import SOURCE_DIR, GenHome, catalogue_text, diz, make_file, make_zip, read_files_bbs
from peers import Peers

failures = []

PAGE_SCRIPT = "AllFiles.Html.Scr"

# Every element and attribute the page script writes. Anything else in the
# DOM came from a text that was taken for markup.
PAGE_ELEMENTS = {
    "html", "head", "meta", "title", "style", "body", "header", "h1", "h2", "h3", "p", "label", "br",
    "input", "nav", "div", "ul", "li", "a", "span", "main", "section", "table", "thead", "tbody",
    "tfoot", "tr", "th", "td", "footer", "script",
}
PAGE_ATTRIBUTES = {
    "lang", "charset", "name", "content", "class", "id", "href", "title", "hidden", "type", "autocomplete",
    "aria-label", "colspan",
}


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)
    return condition


def words(text):
    """A text as a browser shows it: runs of white space are one blank."""
    return " ".join(text.split())


# -- the DOM as Chromium dumps it ---------------------------------------------

class Node:
    def __init__(self, tag, attrs, parent):
        self.tag = tag
        self.attrs = dict(attrs)
        self.parent = parent
        self.children = []  # Nodes and texts

    def classes(self):
        return self.attrs.get("class", "").split()

    def walk(self):
        yield self
        for child in self.children:
            if isinstance(child, Node):
                yield from child.walk()

    def find_all(self, tag, cls=None):
        return [n for n in self.walk() if n.tag == tag and (cls is None or cls in n.classes())]

    def text(self):
        return "".join(c if isinstance(c, str) else c.text() for c in self.children)

    def own_text(self):
        """The text of the node without that of its elements of class long or magic."""
        return "".join(c if isinstance(c, str) else ("" if {"long", "magic"} & set(c.classes()) else c.own_text())
                       for c in self.children)

    def lines(self):
        """The texts between the <br> elements, as a browser breaks them."""
        lines = [""]
        for c in self.children:
            if isinstance(c, str):
                lines[-1] += c
            elif c.tag == "br":
                lines.append("")
            elif not {"long", "magic"} & set(c.classes()):
                lines[-1] += c.text()
        return [words(line) for line in lines]


VOID = {"meta", "br", "input", "link", "img", "hr", "wbr", "source", "area", "base", "col", "embed"}


class DomReader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = Node("#document", [], None)
        self.at = self.root

    def handle_starttag(self, tag, attrs):
        node = Node(tag, attrs, self.at)
        self.at.children.append(node)
        if tag not in VOID:
            self.at = node

    def handle_startendtag(self, tag, attrs):
        self.at.children.append(Node(tag, attrs, self.at))

    def handle_endtag(self, tag):
        node = self.at
        while node is not None and node.tag != tag:
            node = node.parent
        if node is not None and node.parent is not None:
            self.at = node.parent

    def handle_data(self, data):
        self.at.children.append(data)


def read_dom(text):
    reader = DomReader()
    reader.feed(text)
    reader.close()
    return reader.root


# -- the peers ----------------------------------------------------------------

class Chromium:
    def __init__(self, path):
        self.path = path

    def run(self, *arguments, timeout=90):
        """Chromium's exit code, output and errors. A page that waits on a
        dialog (a script from the texts that got to run: alert) never loads;
        that is a failed check, with an exit code of -1."""
        with tempfile.TemporaryDirectory(prefix="arbolet-chromium-") as profile:
            command = [self.path, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                       "--disable-background-networking", "--disable-component-update", "--disable-sync",
                       "--user-data-dir=" + profile]
            if os.geteuid() == 0:
                command.append("--no-sandbox")
            try:
                return subprocess.run(command + list(arguments), stdin=subprocess.DEVNULL, capture_output=True,
                                      timeout=timeout)
            except subprocess.TimeoutExpired:
                check(False, "chromium %s did not end within %d seconds" % (" ".join(arguments), timeout))
                return subprocess.CompletedProcess(command, -1, b"", b"")

    def dom(self, page, width=1280, height=800):
        result = self.run("--window-size=%d,%d" % (width, height), "--dump-dom", "file://" + page)
        if not check(result.returncode == 0 and result.stdout,
                     "chromium --dump-dom %s: exit %d %s" % (page, result.returncode, result.stderr[-2000:])):
            return None
        return read_dom(result.stdout.decode("utf-8"))

    def screenshot(self, page, target, width, height):
        result = self.run("--window-size=%d,%d" % (width, height), "--hide-scrollbars",
                          "--screenshot=" + target, "file://" + page)
        check(result.returncode == 0, "chromium --screenshot: exit %d %s" % (result.returncode, result.stderr[-2000:]))
        return png_size(target)


def png_size(path):
    """Width and height of a PNG file, or None when it is none."""
    try:
        with open(path, "rb") as f:
            head = f.read(24)
    except OSError:
        return None
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def tidy_errors(tidy, page):
    """What `tidy -errors -q` reports of the page (empty: no error). The
    page is CP866, which tidy cannot be told: -raw passes its bytes through
    untouched."""
    result = subprocess.run([tidy, "-errors", "-q", "-raw", page], capture_output=True, timeout=120)
    report = (result.stdout + result.stderr).decode("latin-1").strip()
    if result.returncode >= 2 and not report:
        report = "tidy exit code %d" % result.returncode
    return report


def tidy_warnings(tidy, page, work):
    """Tidy's warnings on the page in UTF-8 (it reads no CP866), the charset
    line changed to match."""
    with open(page, "rb") as f:
        text = f.read().decode("cp866")
    copy = os.path.join(work, "utf8.html")
    with open(copy, "wb") as f:
        f.write(text.replace('<meta charset="IBM866">', '<meta charset="utf-8">').encode("utf-8"))
    result = subprocess.run([tidy, "-q", "-e", "-utf8", copy], capture_output=True, timeout=120)
    return [line for line in (result.stdout + result.stderr).decode("utf-8", "replace").splitlines()
            if "Warning:" in line or "Error:" in line]


# -- what a page must show ------------------------------------------------------

def check_page_markup(dom, what):
    tags = {n.tag for n in dom.walk()} - {"#document"}
    check(tags <= PAGE_ELEMENTS, "%s: elements that are no part of the page: %s" % (what, sorted(tags - PAGE_ELEMENTS)))
    attributes = {a for n in dom.walk() for a in n.attrs}
    check(attributes <= PAGE_ATTRIBUTES,
          "%s: attributes that are no part of the page: %s" % (what, sorted(attributes - PAGE_ATTRIBUTES)))
    scripts = dom.find_all("script")
    check(len(scripts) == 1 and "getElementById(\"find\")" in scripts[0].text(),
          "%s: the page's own script is its only one (%d)" % (what, len(scripts)))
    metas = [n.attrs.get("charset") for n in dom.find_all("meta") if "charset" in n.attrs]
    check(metas == ["IBM866"], "%s: the page declares IBM866: %s" % (what, metas))


def check_page_holds(dom, areas, what):
    """`areas`: [(area name, {upper-case file name: [lines]}, [comment blocks])]
    of the areas that have entries, as their description lists hold them."""
    sections = {words(s.find_all("h3")[0].text()): s for s in dom.find_all("section", "area")}
    expected_names = {words(name) for name, _, _ in areas}
    check(set(sections) == expected_names,
          "%s: sections of the areas %s, expected %s" % (what, sorted(sections), sorted(expected_names)))
    nav = dom.find_all("nav")
    links = {a.attrs.get("href") for a in nav[0].find_all("a")} if nav else set()
    for name, files, comments in areas:
        section = sections.get(words(name))
        if section is None:
            continue
        check("#" + section.attrs.get("id", "?") in links, "%s: the contents link area %r" % (what, name))
        shown = {}
        shown_comments = []
        for row in section.find_all("tr"):
            if row.parent.tag == "thead":
                continue
            if "c" in row.classes():
                shown_comments.append(row.find_all("td")[0].lines())
                continue
            cells = {c.attrs.get("class"): c for c in row.find_all("td")}
            shown[words(cells["name"].own_text()).upper()] = cells["desc"].lines()
        check(shown == {n: [words(l) for l in lines] for n, lines in files.items()},
              "%s: area %r shows its files and descriptions:\n%r\nexpected\n%r" % (what, name, shown, files))
        check(shown_comments == [[words(l) for l in block] for block in comments],
              "%s: area %r shows its comments %r, expected %r" % (what, name, shown_comments, comments))


def measure(chromium, page, work, width, height, search=None):
    """Layout figures of the page at a window size, by a script added to a
    copy: the widths of the window and of the document, and, after `search`
    was typed into the search box, the file names of the rows left shown."""
    with open(page, "rb") as f:
        data = f.read()
    probe = b"""<script>
(function () {
  var box = document.getElementById("find");
  var shown = [];
  if (%s) {
    box.value = %s;
    box.dispatchEvent(new Event("input"));
    var rows = document.querySelectorAll("main tbody tr");
    for (var i = 0; i < rows.length; i++) {
      var row = rows[i];
      if (row.offsetParent !== null) {
        var name = row.querySelector("td.name");
        shown.push(name ? name.firstChild.textContent.trim() : "#comment");
      }
    }
  }
  var out = document.createElement("pre");
  out.id = "arbolet-probe";
  out.textContent = JSON.stringify({window: window.innerWidth, document: document.documentElement.scrollWidth,
                                    searchVisible: !box.closest("p").hidden, shown: shown});
  document.body.appendChild(out);
})();
</script>
""" % ((b"true", ('"%s"' % search).encode("cp866")) if search is not None else (b"false", b'""'))
    copy = os.path.join(work, "probe-%d.html" % width)
    with open(copy, "wb") as f:
        f.write(data + probe)
    dom = chromium.dom(copy, width, height)
    if dom is None:
        return None
    import json
    probes = [n for n in dom.walk() if n.attrs.get("id") == "arbolet-probe"]
    if not check(probes, "the probe script ran in %s" % copy):
        return None
    return json.loads(probes[0].text())


def check_in_browser(chromium, page, areas, what, work, shots, search=None):
    dom = chromium.dom(page)
    if dom is None:
        return
    check_page_markup(dom, what)
    check_page_holds(dom, areas, what)
    for width, height in ((1280, 800), (390, 844)):
        target = os.path.join(shots, "%s-%dx%d.png" % (what, width, height))
        size = chromium.screenshot(page, target, width, height)
        check(size == (width, height), "%s: a screenshot of %dx%d: %s" % (what, width, height, size))
        print("screenshot:", target)
        figures = measure(chromium, page, work, width, height)
        if figures:
            check(figures["document"] <= figures["window"],
                  "%s: at %d pixels the page is %d wide (window %d)" % (what, width, figures["document"],
                                                                      figures["window"]))
            check(figures["searchVisible"], "%s: the search box shows where scripts run" % what)
    if search:
        typed, expected = search
        figures = measure(chromium, page, work, 1280, 800, typed)
        if figures:
            check(sorted(figures["shown"]) == sorted(expected),
                  "%s: typing %r leaves the rows %r, expected %r" % (what, typed, figures["shown"], expected))


def check_with_tidy(tidy, page, what, work):
    report = tidy_errors(tidy, page)
    check(report == "", "%s: tidy -errors -q reports:\n%s" % (what, report))
    warnings = tidy_warnings(tidy, page, work)
    check(warnings == [], "%s: tidy warns on the page in UTF-8:\n%s" % (what, "\n".join(warnings)))


def page_areas(home_areas):
    """What the pages must show, from the description lists GEN wrote."""
    shown = []
    for name, files_bbs, comments in home_areas:
        files = read_files_bbs(files_bbs, 2)
        if files or comments:
            shown.append((name, files, comments))
    return shown


# -- the nodes ------------------------------------------------------------------

LONG_LINE = ("&\"<>' ы" * 40)[:236].strip()


def hostile_node():
    home = GenHome()
    shutil.copy(os.path.join(BIN_DIR, PAGE_SCRIPT), home.path)
    os.makedirs(home.file("www"))
    home.keys["Files.Bbs"]["Formatting"] = "2"
    home.keys["FileList"]["WebFilesList"] = home.file("www", "files.html")
    soft = home.file("areas", "soft")
    odd = home.file("areas", "odd")
    plain = home.file("areas", "plain")
    empty = home.file("areas", "empty")
    areas = [
        ("Мягкое & <твёрдое> \"ПО\"", soft, "SOFT"),
        ("<b>Группа</b>", odd, "<G&'1'>\"x\""),
        ("Без группы", plain, None),
        ("Пустая", empty, "SOFT"),
    ]
    for name, directory, group in areas:
        keys = {"Group": group} if group else {}
        home.add_area(name, [directory], directory + "/files.bbs", **keys)
    make_file(soft + "/a&b.txt", "x")
    make_file(soft + "/<i>.txt", "x")
    make_file(soft + "/it's.txt", "x")
    make_file(soft + "/long.txt", "x")
    make_file(soft + "/files.bbs",
              "a&b.txt Tom & Jerry <b>bold</b> \"quoted\" 'apostrophe' &amp; &#60;\r\n"
              "<i>.txt </td></tr></table><h1>broken</h1>\r\n"
              "> <!-- not a comment --> <![CDATA[ x ]]>\r\n"
              "it's.txt --> closes nothing\r\n"
              "long.txt " + LONG_LINE + "\r\n")
    make_zip(soft + "/diz.zip", [("FILE_ID.DIZ", diz("<script>alert(\"diz\")</script>",
                                                     "<img src=x onerror=alert(1)>",
                                                     "Файл с описанием & <разметкой>")),
                                 ("readme.txt", b"hello")])
    make_file(odd + "/plain.txt", "x")
    make_file(odd + "/files.bbs", "plain.txt Обычный файл\r\n")
    make_file(plain + "/Отчёт.txt", "x")
    make_file(plain + "/files.bbs", "Отчёт.txt Кириллица в имени\r\n")
    os.makedirs(empty, exist_ok=True)
    return home, [(name, directory + "/files.bbs", []) for name, directory, _ in areas]


def demo_node(work):
    """The node of README's demo, as scripts/demo.sh makes it."""
    home = os.path.join(work, "demo")
    shutil.copytree(BIN_DIR, home)
    subprocess.run([sys.executable, os.path.join(SOURCE_DIR, "scripts", "make_demo_node.py"), home], check=True,
                   stdout=subprocess.DEVNULL)
    env = dict(os.environ, ARBOLET_HOME=home, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    env.pop("TERM", None)
    result = subprocess.run([os.path.join(home, "arbolet"), "GEN"], env=env, stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=300)
    check(result.returncode in (0, 1), "GEN on the demo node: exit %d %s" % (result.returncode, result.stderr))
    names = {"soft": "Программы", "music": "Музыка", "texts": "Тексты"}
    return home, [(names[a], os.path.join(home, "files", a, "files.bbs"), []) for a in ("soft", "music", "texts")]


# -- the steps --------------------------------------------------------------------

def the_hostile_node(peers, chromium, tidy, work, shots):
    print("-- the hostile node")
    home, areas = hostile_node()
    try:
        result = home.gen()
        check(result.returncode in (0, 1), "GEN: exit %d %s" % (result.returncode, result.err))
        page = home.file("www", "files.html")
        if not check(os.path.exists(page), "GEN wrote the page"):
            return
        with open(page, "rb") as f:
            data = f.read()
        check(data.startswith(b"<!DOCTYPE html>\r\n"), "the page starts with its doctype")
        check(data.endswith(b"</html>\r\n<!--\r\n" + data.split(b"</html>\r\n<!--\r\n", 1)[-1]) and
              data.endswith(b"-->\r\n"), "the trailer follows the page in a comment")
        expected = page_areas(areas)
        soft = dict((n, f) for n, f, _ in expected)["Мягкое & <твёрдое> \"ПО\""]
        check(soft.get("LONG.TXT") == [LONG_LINE], "the long line is in the list whole: %r" % soft.get("LONG.TXT"))
        check(soft.get("DIZ.ZIP", [""])[0] == "<script>alert(\"diz\")</script>",
              "the FILE_ID.DIZ with a script describes the zip: %r" % soft.get("DIZ.ZIP"))
        if chromium:
            check_in_browser(chromium, page, expected, "hostile", work, shots,
                             search=("JERRY", ["A&B.TXT"]))
        if tidy:
            check_with_tidy(tidy, page, "hostile", work)
        the_page_that_cannot_be_written(home)
        another_page_script(home, sum(len(f) for _, f, _ in expected))
    finally:
        home.close()


def the_page_that_cannot_be_written(home):
    """A page in a directory that is not there: the run goes on with the
    new-files list, and ends as a failed one."""
    print("-- the page that cannot be written")
    missing = home.file("no", "such", "files.html")
    home.keys["FileList"]["WebFilesList"] = missing
    os.remove(home.file("NewFiles.Txt"))
    mark = home.log_size()
    result = home.gen()
    check(result.returncode == 2, "GEN whose page cannot be written ends with 2, not %d" % result.returncode)
    log = home.log_since(mark)
    check(any(line.startswith("! ") and catalogue_text(950, missing) in line for line in log),
          "the log says the page could not be written:\n%s" % "\n".join(log))
    check(any(line.endswith(catalogue_text(1350)) for line in log), "the page's step is logged")
    check(home.exists("NewFiles.Txt") and home.exists("AllFiles.Txt"), "the lists are still written")


def another_page_script(home, files):
    print("-- another page script")
    home.write("Page.Scr", "'<p>' + IntToStr(TotalFiles) + ' files</p>'\r\n")
    home.keys["FileList"]["WebFilesList"] = home.file("www", "other.html")
    home.keys["FileList"]["WebFilesScript"] = "Page.Scr"
    result = home.gen()
    check(result.returncode in (0, 1), "GEN with WebFilesScript: exit %d %s" % (result.returncode, result.err))
    text = home.read("www/other.html")
    check(text.startswith("<p>%d files</p>\r\n<!--\r\n" % files) and text.endswith("-->\r\n"),
          "WebFilesScript writes the page: %r" % text[:80])


def the_demo_node(peers, chromium, tidy, work, shots):
    print("-- the demo node")
    if peers.skip("the page of the demo node", "arj", "lame"):
        return
    home, areas = demo_node(work)
    page = os.path.join(home, "www", "index.html")
    if not check(os.path.exists(page), "GEN wrote the demo node's page"):
        return
    expected = page_areas(areas)
    check(len(expected) == 3 and all(files for _, files, _ in expected), "the demo node has three areas with files")
    if chromium:
        check_in_browser(chromium, page, expected, "demo", work, shots)
    if tidy:
        check_with_tidy(tidy, page, "demo", work)


def main():
    peers = Peers()
    chromium_path = None if peers.skip("the pages in a browser", "chromium") else peers.find("chromium")
    chromium = Chromium(chromium_path) if chromium_path else None
    tidy = None if peers.skip("the pages checked as HTML", "tidy") else peers.find("tidy")
    keep = os.environ.get("ARBOLET_SCREENSHOTS")
    with tempfile.TemporaryDirectory(prefix="arbolet-web-") as work:
        shots = keep or os.path.join(work, "screenshots")
        os.makedirs(shots, exist_ok=True)
        the_hostile_node(peers, chromium, tidy, work, shots)
        the_demo_node(peers, chromium, tidy, work, shots)
    return peers.verdict(len(failures))


if __name__ == "__main__":
    sys.exit(main())
