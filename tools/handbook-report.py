#!/usr/bin/python3
"""Report what an editor looks for across the stages of a handbook.

usage: tools/handbook-report.py [ASSETS_DIR] [--all]

Reads ASSETS_DIR/data (default: the shipped sample) and prints:
  - verse references used by more than one lamp (📖), overlapping ranges included,
    and how many days of the daily devotional (lamps_index.json) show a verse that
    another day shows too;
  - sentences written in more than one stage;
  - how the 👣 and 🚶 stories begin.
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
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
