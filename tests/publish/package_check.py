#!/usr/bin/env python3
"""Rule checks of learning-management packages, independent of the writer.

  package_check.py manifest SITE [RE]   imsmanifest.xml of the site folder; a
                                        missing file whose path matches the
                                        regular expression RE is passed over
  package_check.py aicc SITE STEM       lms/STEM.* of the site folder
  package_check.py zip ARCHIVE          entries of a zip archive

Prints one line per problem and exits 1 when there is any, else 0.
"""
import os
import re
import sys
import urllib.parse
import xml.etree.ElementTree as ET
import zipfile


def local(tag):
    return tag.rsplit('}', 1)[-1]


def bad_path(path):
    """Why a package path is unusable, or None."""
    if not path:
        return 'empty path'
    if path.startswith('/') or path.startswith('\\') or re.match(r'^[A-Za-z]:', path):
        return 'absolute path'
    if re.match(r'^[A-Za-z][A-Za-z0-9+.-]*:', path):
        return 'scheme'
    if '..' in re.split(r'[/\\]', path):
        return '".." in path'
    return None


def check_manifest(site, allow_missing=None):
    problems = []
    try:
        root = ET.parse(os.path.join(site, 'imsmanifest.xml')).getroot()
    except (ET.ParseError, OSError) as error:
        return ['not well-formed: %s' % error]
    ids = {}
    for elem in root.iter():
        ident = elem.get('identifier')
        if ident is None:
            continue
        if ident in ids:
            problems.append('identifier %r twice' % ident)
        ids[ident] = local(elem.tag)
    for elem in root.iter():
        ref = elem.get('identifierref')
        if ref is not None and ref not in ids:
            problems.append('identifierref %r resolves to nothing' % ref)
    organizations = [e for e in root if local(e.tag) == 'organizations']
    if len(organizations) != 1:
        problems.append('%d organizations elements' % len(organizations))
    else:
        default = organizations[0].get('default')
        orgs = [e.get('identifier') for e in organizations[0] if local(e.tag) == 'organization']
        if default not in orgs:
            problems.append('default organization %r missing' % default)
    for elem in root.iter():
        if local(elem.tag) not in ('resource', 'file'):
            continue
        href = elem.get('href')
        if href is None:
            if local(elem.tag) == 'file':
                problems.append('file without href')
            continue
        why = bad_path(href)
        if why:
            problems.append('href %r: %s' % (href, why))
            continue
        path = urllib.parse.unquote(href.split('?', 1)[0].split('#', 1)[0])
        if not os.path.isfile(os.path.join(site, path)):
            if not (allow_missing and re.fullmatch(allow_missing, path)):
                problems.append('href %r: no such file' % href)
    return problems


def parse_row(line):
    """The fields of one table row, or an error text."""
    fields = []
    i = 0
    n = len(line)
    while True:
        while i < n and line[i] == ' ':
            i += 1
        if i >= n or line[i] != '"':
            return None, 'unquoted field at column %d' % (i + 1)
        end = line.find('"', i + 1)
        if end < 0:
            return None, 'field without closing quote'
        fields.append(line[i + 1:end])
        i = end + 1
        while i < n and line[i] == ' ':
            i += 1
        if i == n:
            return fields, None
        if line[i] != ',':
            return None, 'stray quote or text after a field at column %d' % (i + 1)
        i += 1


def read_table(path, problems):
    name = os.path.basename(path)
    try:
        with open(path, 'rb') as f:
            text = f.read().decode('cp1252', errors='replace')
    except OSError:
        problems.append('%s missing' % name)
        return []
    rows = []
    for number, line in enumerate(text.split('\n'), 1):
        if line == '' and number > 1:
            continue
        fields, error = parse_row(line.rstrip('\r'))
        if error:
            problems.append('%s line %d: %s' % (name, number, error))
            continue
        rows.append(fields)
    return rows


def read_crs(path, problems):
    sections = {}
    current = None
    try:
        with open(path, 'rb') as f:
            lines = f.read().decode('cp1252', errors='replace').split('\n')
    except OSError:
        problems.append('crs missing')
        return sections
    for line in lines:
        stripped = line.strip()
        if stripped.startswith(';') or not stripped:
            continue
        if stripped.startswith('[') and stripped.endswith(']'):
            current = stripped[1:-1].lower()
            sections.setdefault(current, {})
            continue
        if current is None:
            problems.append('crs: text before the first section')
            continue
        if current == 'course_description':
            continue
        if '=' not in stripped:
            problems.append('crs: line without "=" in [%s]: %r' % (current, stripped))
            continue
        key, value = stripped.split('=', 1)
        sections[current][key.strip().lower()] = value.strip()
    return sections


def check_aicc(site, stem):
    problems = []
    base = os.path.join(site, 'lms', stem)
    crs = read_crs(base + '.crs', problems)
    for section in ('course', 'course_behavior', 'course_description'):
        if section not in crs:
            problems.append('crs: section [%s] missing' % section)
    course = crs.get('course', {})
    for key in ('course_creator', 'course_id', 'course_system', 'course_title', 'level', 'max_fields_cst',
                'total_aus', 'total_blocks', 'version'):
        if key not in course:
            problems.append('crs: key %s missing' % key)
    if 'max_normal' not in crs.get('course_behavior', {}):
        problems.append('crs: key max_normal missing')
    level3b = course.get('level', '').lower() == '3b'
    tables = ['au', 'des', 'cst'] + (['ort', 'cmp', 'pre'] if level3b else [])
    rows = {t: read_table(base + '.' + t, problems) for t in tables}
    for table, content in rows.items():
        if not content:
            problems.append('%s: no header' % table)
            continue
        width = len(content[0])
        for number, row in enumerate(content[1:], 2):
            if len(row) != width:
                problems.append('%s line %d: %d fields, header has %d' % (table, number, len(row), width))
    aus = [r[0] for r in rows.get('au', [])[1:] if r]
    if course.get('total_aus') != str(len(aus)):
        problems.append('Total_AUs %s, .au holds %d' % (course.get('total_aus'), len(aus)))
    cst = rows.get('cst', [])
    cst_width = max((len(r) for r in cst), default=0)
    if course.get('max_fields_cst') != str(cst_width):
        problems.append('Max_Fields_CST %s, .cst rows have %d' % (course.get('max_fields_cst'), cst_width))
    if level3b:
        ort = rows.get('ort', [])
        ort_width = len(ort[0]) if ort else 0
        if course.get('max_fields_ort') != str(ort_width):
            problems.append('Max_Fields_ORT %s, .ort has %d' % (course.get('max_fields_ort'), ort_width))
    elements = {
        'des': {r[0] for r in rows.get('des', [])[1:] if r},
        'cst': {f for r in cst[1:] for f in r[1:]},
    }
    if level3b:
        elements['ort'] = {r[0] for r in rows.get('ort', [])[1:] if r}
    for au in aus:
        for table, known in elements.items():
            if au not in known:
                problems.append('AU %s missing from .%s' % (au, table))
    header = rows.get('au', [[]])[0] if rows.get('au') else []
    if 'file_name' in header:
        column = header.index('file_name')
        for row in rows['au'][1:]:
            name = row[column] if column < len(row) else ''
            why = bad_path(name)
            if why:
                problems.append('file_name %r: %s' % (name, why))
            elif not os.path.isfile(os.path.join(site, name)):
                problems.append('file_name %r: no such file' % name)
    return problems


def check_zip(archive):
    problems = []
    try:
        with zipfile.ZipFile(archive) as z:
            names = z.namelist()
            if z.testzip() is not None:
                problems.append('damaged entry')
    except (zipfile.BadZipFile, OSError) as error:
        return ['not a zip archive: %s' % error]
    for name in names:
        why = bad_path(name)
        if why:
            problems.append('entry %r: %s' % (name, why))
    print('\n'.join(sorted(n for n in names if not n.endswith('/'))))
    return problems


def main(argv):
    if len(argv) >= 3 and argv[1] == 'manifest':
        problems = check_manifest(argv[2], argv[3] if len(argv) >= 4 else None)
    elif len(argv) >= 4 and argv[1] == 'aicc':
        problems = check_aicc(argv[2], argv[3])
    elif len(argv) >= 3 and argv[1] == 'zip':
        problems = check_zip(argv[2])
    else:
        print(__doc__)
        return 2
    for problem in problems:
        print('PROBLEM: ' + problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
