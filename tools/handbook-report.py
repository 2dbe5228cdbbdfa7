#!/usr/bin/python3
"""Report what an editor looks for across the stages of a handbook.

usage: tools/handbook-report.py [ASSETS_DIR] [--all]

Reads ASSETS_DIR/data (default: the shipped sample) and prints:
  - verse references used by more than one lamp (📖), overlapping ranges included,
    and how many days of the daily devotional (lamps_index.json) show a verse that
    another day shows too;
  - sentences written in more than one stage;
  - how the 👣 and 🚶 stories begin;
  - questions (🌊) that quote a verse their own section does not read.
Regenerate lamps_index.json first (solvane-content lamps); the other figures come
from the stage files themselves. With --all every repeat is listed, otherwise the
first 40 of each kind. Exit status 0; it reports, it does not judge.
"""

import collections
import json
import pathlib
import re
import sys

LAMP = re.compile(r"📖\s*([^“\"\n]+?)\s*[“\"]")
REF = re.compile(r"^(\D+?)\s*(\d+)\s*[:：]\s*(\d+)(?:\s*[-–—~～]\s*(?:(\d+)\s*[:：]\s*)?(\d+))?")
SENTENCE_END = re.compile(r"(?<=[。！？!?])|\n")
ENTRY = re.compile(r"^(?:👣+\s*过来人|🚶+\s*同是路人)[①②③④⑤⑥⑦⑧⑨⑩]?\s*[：:·]\s*(.*)$")
MIN_SENTENCE = 14  # shorter sentences repeat naturally ("请安静片刻。")
QUESTIONS = ("🌊 【井边叩问】", "🌊【井边叩问】", "🌊  【井边叩问】", "🌊 井边叩问", "🌊井边叩问")
# Every other card's headings (docs/content-format.md): where the questions end.
OTHER_HEADINGS = (
    "🔦核心视角", "🔦 核心视角", "🔦【核心视角】", "核心视角：", "【核心视角】",
    "💡【路上的灯】", "💡 路上的灯", "💡路上的灯", "💡  【路上的灯】", "【路上的灯】", "季度复盘模板",
    "🚶 【同是路人】", "🚶🚶同是路人", "🚶【同是路人】", "🚶 同是路人", "🚶同是路人",
    "👣 【过来人的脚印】", "👣👣过来人", "👣👣", "👣 过来人的脚印", "👣【过来人的脚印】", "👣过来人的脚印", "👣过来人",
    "🗺 【今日当行的路】", "🗺【今日当行的路】", "🗺 今日当行的路", "🗺  【今日当行的路】", "🗺今日当行的路",
    "⚠️ 【行者须知", "⚠️【行者须知", "⚠️ 行者须知", "⚠️  【行者须知", "⚠️行者须知", "⚠【行者须知", "⚠ 行者须知",
    "⚠  【行者须知", "⚠行者须知", "行者须知】", "【行者须知】", "⚠️ 文化敏感提示", "⚠️ 领路人实用指引",
    "⚠️ 心理安全机制", "⚠️ 原则层面的讨论", "⚠️ 危机识别与处理", "⚠️ 注意事项")
QUOTE = re.compile(r"[“「\"]([^”」\"\n]+)[”」\"]")
NOT_LETTERS = re.compile(r"[\s，。、；：！？,.;:!?‘’“”「」'\"（）()·—…]")
MIN_VERSE_QUOTE = 4  # a shorter quotation ("灰", "同伴") is a word, not a verse
# Characters a quotation from memory swaps for the Union Version's (作 for 做): such a
# quotation still counts as that verse, and is reported unless its section reads the verse.
LOOSE = str.maketrans("作", "做")


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def stage_files(data):
    return sorted(data.glob("stage_[0-9][0-9].json"))


def sections(data):
    """(stage, section id, content) of every section and stopover in the stage files."""
    for path in stage_files(data):
        for section in load(path).get("sections", []):
            yield path.stem, str(section.get("id", "")), str(section.get("content", ""))


def verses(ref):
    """(book, chapter) -> set of verses a reference names, or None when it is not chapter:verse."""
    match = REF.match(ref.strip())
    if not match:
        return None
    book, chapter, first, end_chapter, last = match.groups()
    chapter, first = int(chapter), int(first)
    if end_chapter and int(end_chapter) != chapter:
        return {(book.strip(), chapter): set(range(first, 200)), (book.strip(), int(end_chapter)): set(range(1, int(last) + 1))}
    last = int(last) if last else first
    return {(book.strip(), chapter): set(range(first, last + 1))}


def overlapping_groups(refs):
    """Groups of distinct places (stage/section) whose references share a verse."""
    parsed = [(where, ref, verses(ref)) for where, ref in refs]
    parent = list(range(len(parsed)))

    def root(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i

    for i, (_, ref_i, v_i) in enumerate(parsed):
        for j in range(i):
            _, ref_j, v_j = parsed[j]
            same = ref_i.strip() == ref_j.strip()
            shared = v_i and v_j and any(key in v_j and v_i[key] & v_j[key] for key in v_i)
            if same or shared:
                parent[root(i)] = root(j)
    groups = collections.defaultdict(list)
    for i, item in enumerate(parsed):
        groups[root(i)].append(item[:2])
    return [g for g in groups.values() if len(g) > 1]


def lamp_refs(data):
    for stage, section, content in sections(data):
        for match in LAMP.finditer(content):
            yield f"{stage}/{section}", match.group(1)


def devotional_days(data):
    index = data / "lamps_index.json"
    if not index.exists():
        return None
    lamps = load(index).get("lamps", [])
    refs = [(f"{l.get('stage')}/{l.get('section')}#{i}", l.get("ref", "")) for i, l in enumerate(lamps)]
    exact = collections.Counter(ref.strip() for _, ref in refs)
    same = sum(n for n in exact.values() if n > 1)
    overlapping = sum(len(g) for g in overlapping_groups(refs))
    return same, overlapping, len(lamps)


def repeated_sentences(data):
    seen = collections.defaultdict(set)
    for stage, section, content in sections(data):
        for line in content.splitlines():
            if line.lstrip().startswith("📖"):
                continue  # verses are counted above
            for sentence in SENTENCE_END.split(line):
                sentence = sentence.strip(" \t·-—•")
                if len(sentence) >= MIN_SENTENCE:
                    seen[sentence].add(f"{stage}/{section}")
    return {s: places for s, places in seen.items() if len({p.split("/")[0] for p in places}) > 1}


def story_openings(data):
    """Per kind (👣 or 🚶): how many stories, and how many begin with each two characters."""
    openings = collections.defaultdict(collections.Counter)
    for _, _, content in sections(data):
        for line in content.splitlines():
            match = ENTRY.match(line.strip())
            if match and match.group(1):
                openings[line.strip()[0]][match.group(1)[:2]] += 1
    return openings


def plain(text):
    return NOT_LETTERS.sub("", text)


def first_of(text, headings, start=0):
    found = [i for i in (text.find(h, start) for h in headings) if i >= 0]
    return min(found) if found else -1


def questions_and_lamps(content):
    """The text of a section's 🌊 card and the 📖 lines of the section."""
    start = first_of(content, QUESTIONS)
    questions = ""
    if start >= 0:
        end = first_of(content, OTHER_HEADINGS, content.index("\n", start) if "\n" in content[start:] else len(content))
        questions = content[start:end if end >= 0 else len(content)]
    lamps = [line for line in content.splitlines() if line.lstrip().startswith("📖")]
    return questions, lamps


def stray_verse_quotes(data):
    """Quotations in a section's questions that are verses (some lamp of the handbook
    holds them) but not among the section's own lamps: (place, quotation) pairs,
    and how many quotations were looked at and counted as verses."""
    parsed = [(f"{stage}/{section}", *questions_and_lamps(content)) for stage, section, content in sections(data)]
    every_lamp = [plain(lamp).translate(LOOSE) for _, _, lamps in parsed for lamp in lamps]
    stray, quotes, verse_quotes = [], 0, 0
    for where, questions, lamps in parsed:
        own = [plain(lamp) for lamp in lamps]
        for quote in QUOTE.findall(questions):
            quotes += 1
            text = plain(quote)
            if len(text) < MIN_VERSE_QUOTE or not any(text.translate(LOOSE) in lamp for lamp in every_lamp):
                continue
            verse_quotes += 1
            if not any(text in lamp for lamp in own):
                stray.append((where, quote))
    return stray, quotes, verse_quotes


def main(argv):
    show_all = "--all" in argv
    args = [a for a in argv if a != "--all"]
    assets = pathlib.Path(args[0]) if args else pathlib.Path(__file__).resolve().parent.parent / "assets"
    data = assets / "data"
    limit = None if show_all else 40

    groups = overlapping_groups(list(lamp_refs(data)))
    print(f"Verse references used more than once: {len(groups)} "
          f"({sum(len(g) for g in groups)} lamps)")
    for group in sorted(groups, key=len, reverse=True)[:limit]:
        print("  " + "；".join(f"{ref} ({where})" for where, ref in group))

    days = devotional_days(data)
    if days is not None:
        print(f"Devotional days with a repeated verse: {days[0]} of {days[2]} "
              f"(the same reference), {days[1]} (overlapping ranges counted too)")

    repeats = repeated_sentences(data)
    print(f"Sentences written in more than one stage: {len(repeats)}")
    for sentence, places in sorted(repeats.items(), key=lambda kv: -len(kv[1]))[:limit]:
        print(f"  {sentence}  [{', '.join(sorted(places))}]")

    for kind, openings in sorted(story_openings(data).items()):
        common = "，".join(f"{opening}… {count}" for opening, count in openings.most_common(3))
        print(f"{kind} stories: {sum(openings.values())}; most common openings: {common}")

    stray, quotes, verse_quotes = stray_verse_quotes(data)
    print(f"Questions quoting a verse their section does not read: {len(stray)} "
          f"(of {quotes} quotations in questions, {verse_quotes} of them verses of the handbook's lamps)")
    for where, quote in stray[:limit]:
        print(f"  「{quote}」 [{where}]")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
