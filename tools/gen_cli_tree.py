#!/usr/bin/env python3
"""Turns the gateway's command-tree listing into the C++ rows of config/cli_builtin_tree.cpp.

The listing (tools/cli_tree_listing.txt) holds one line per directory in pre-order, as the gateway's
documentation prints it; tools/cli_tree_groups.txt holds the option groups of grouped mode.

gen_cli_tree.py            rewrites the generated block of config/cli_builtin_tree.cpp
gen_cli_tree.py --check    reads the rows back out of config/cli_builtin_tree.cpp, renders them in the
                           listing's own form and compares them line by line with the listing
"""
import re
import sys

MARK_BITS = {'P': 'BT_P', 'G': 'BT_G', 'R': 'BT_R'}


def split_top(text):
    """Splits at ', ' outside brackets and parentheses."""
    out, depth, cur, i = [], 0, '', 0
    while i < len(text):
        c = text[i]
        if c in '[(':
            depth += 1
        elif c in '])':
            depth -= 1
        if depth == 0 and text.startswith(', ', i):
            out.append(cur)
            cur = ''
            i += 2
            continue
        cur += c
        i += 1
    out.append(cur)
    return out


def parse_marks(m):
    if not m:
        return []
    return m.strip('{}').split(',')


DIR_RE = re.compile(r'^- (?:the root "/"|(?P<path>[A-Za-z0-9_ ]+?)) \(m (?P<msg>\d+)\)(?P<marks>\{[PGR,]+\})?: (?P<kids>.*)$')
SUB_RE = re.compile(r'^(?P<name>[^ ]+)/(?P<marks>\{[PGR,]+\})?$')
KEY_RE = re.compile(r'^(?P<name>[^ ]+) = `(?P<key>\w+)`(?: \((?P<paren>[^)]*)\))?(?P<marks>\{[PGR,]+\})?$')
HND_RE = re.compile(r'^(?P<name>[^ ]+) \[(?P<shape>[^\]]*)\] \(m (?P<msg>\d+)\)(?P<marks>\{[PGR,]+\})?$')


def parse_shape(shape):
    parts = shape.split(', ')
    head = parts[0].split(' ')
    h = {'size': None, 'count': None, 'default': None, 'range': None, 'rows': None, 'fields': None}
    if head[0] == 'slot':
        h['slot'] = int(head[1])
        h['type'] = head[2]
    else:
        assert head[0] == '`cli_opt_line_info`', shape
        h['slot'] = 'LINE_INFO'
        h['type'] = head[1]
    for p in parts[1:]:
        if p.startswith('size '):
            h['size'] = int(p[5:])
        elif p.startswith('count '):
            h['count'] = int(p[6:])
        elif p.startswith('default '):
            h['default'] = p[8:]
        elif p.startswith('range '):
            a, b = p[6:].split('..')
            h['range'] = (int(a), int(b))
        elif p.startswith('rows '):
            h['rows'] = p[5:]
        elif p.endswith(' fields') or p.endswith(' field'):
            h['fields'] = int(p.split(' ')[0])
        else:
            raise ValueError('unknown shape part: ' + p)
    return h


def parse_listing(lines):
    dirs = []
    for line in lines:
        m = DIR_RE.match(line)
        assert m, line
        path = m.group('path') or '/'
        kids = []
        for k in split_top(m.group('kids')):
            km = SUB_RE.match(k)
            if km:
                kids.append({'kind': 'dir', 'name': km.group('name'), 'marks': parse_marks(km.group('marks'))})
                continue
            km = KEY_RE.match(k)
            if km:
                msg, lines_ = None, False
                paren = km.group('paren')
                if paren:
                    for p in paren.split(', '):
                        if p == 'lines':
                            lines_ = True
                        elif p.startswith('m '):
                            msg = int(p[2:])
                        else:
                            raise ValueError(k)
                kids.append({'kind': 'key', 'name': km.group('name'), 'key': km.group('key'), 'msg': msg,
                             'lines': lines_, 'marks': parse_marks(km.group('marks'))})
                continue
            km = HND_RE.match(k)
            assert km, 'child not understood: ' + k
            kids.append({'kind': 'handler', 'name': km.group('name'), 'shape': parse_shape(km.group('shape')),
                         'shapeText': km.group('shape'), 'msg': int(km.group('msg')),
                         'marks': parse_marks(km.group('marks'))})
        dirs.append({'path': path, 'msg': int(m.group('msg')), 'marks': parse_marks(m.group('marks')), 'kids': kids})
    return dirs


def parse_groups(lines):
    groups = []
    for line in lines:
        if line.startswith('|---'):
            continue
        cells = [c.strip() for c in line.strip().strip('|').split('|')]
        dirs_, text = cells[0], cells[1]
        text = text.replace(' (those that exist)', '')
        for d in dirs_.split(', '):
            for g in text.split('; '):
                names = [n.replace(' alone', '') for n in g.split(', ')]
                groups.append((d, names))
    return groups


def marks_c(marks):
    return ' | '.join(MARK_BITS[m] for m in marks) if marks else '0'


def cstr(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'


def generate(dirs, groups):
    index_of = {d['path']: i for i, d in enumerate(dirs)}
    out = ['enum { BT_MAX_CHILDREN = %d }; // the most children of one directory' % max(len(d['kids']) for d in dirs), '']
    # children rows
    rows = []
    first = []
    for d in dirs:
        first.append(len(rows))
        prefix = '' if d['path'] == '/' else d['path'] + ' '
        for k in d['kids']:
            n = cstr(k['name'])
            mk = marks_c(k['marks'])
            if k['kind'] == 'dir':
                sub = prefix + k['name']
                rows.append('    BT_SUBDIR(%s, %d, %s),' % (n, index_of[sub], mk))
            elif k['kind'] == 'key':
                rows.append('    BT_KEY(%s, KEY_%s, %d, %d, %s),' % (
                    n, k['key'], -1 if k['msg'] is None else k['msg'], 1 if k['lines'] else 0, mk))
            else:
                s = k['shape']
                slot = 'BT_SLOT_LINE_INFO' if s['slot'] == 'LINE_INFO' else str(s['slot'])
                if s['type'] == 'STR':
                    dflt = '""' if s['default'] == 'empty' else s['default']
                    rows.append('    BT_STR(%s, %s, %d, %d, %s, %d, %s),' % (n, slot, s['size'], s['count'], dflt, k['msg'], mk))
                elif s['type'] == 'INT':
                    hr, lo, hi = (1, s['range'][0], s['range'][1]) if s['range'] else (0, 0, 0)
                    rows.append('    BT_INT(%s, %s, %d, %s, %d, %d, %d, %d, %s),' % (
                        n, slot, s['count'], s['default'], hr, lo, hi, k['msg'], mk))
                elif s['type'] == 'BOOL':
                    m = re.match(r'^= the default of `(\w+)`$', s['default'])
                    if m:
                        rows.append('    BT_BOOL_KEYDEF(%s, %s, %d, KEY_%s, %d, %s),' % (n, slot, s['count'], m.group(1), k['msg'], mk))
                    else:
                        rows.append('    BT_BOOL(%s, %s, %d, %s, %d, %s),' % (n, slot, s['count'], s['default'], k['msg'], mk))
                elif s['type'] == 'table':
                    m = re.match(r'^count of `(\w+)`$', s['rows'])
                    if m:
                        rows.append('    BT_TABLE_KEYROWS(%s, %s, KEY_%s, %d, %d, %s),' % (n, slot, m.group(1), s['fields'], k['msg'], mk))
                    else:
                        rows.append('    BT_TABLE(%s, %s, %d, %d, %d, %s),' % (n, slot, int(s['rows']), s['fields'], k['msg'], mk))
                else:
                    raise ValueError(s)
    out.append('// Children of every directory, directory by directory in the order of s_btDirs.')
    out.append('static const BuiltinChild s_btChildren[] = {')
    for i, d in enumerate(dirs):
        out.append('    // %s' % d['path'])
        end = first[i + 1] if i + 1 < len(dirs) else len(rows)
        out.extend(rows[first[i]:end])
    out.append('};')
    out.append('')
    out.append('// Directories in pre-order: option path, message id, first child, child count, required key.')
    out.append('static const BuiltinDir s_btDirs[] = {')
    for i, d in enumerate(dirs):
        req = 'KEY_UdtGroupEnabled' if d['path'] == 'TONE UDT' else '-1'
        out.append('    BT_DIR(%s, %d, %d, %d, %s),' % (cstr(d['path']), d['msg'], first[i], len(d['kids']), req))
    out.append('};')
    out.append('')
    # groups: grouped-mode table plus the two groups of both modes
    grows = []
    members = []
    allg = [(d, names, 'BT_G') for d, names in groups] + [('TIME', ['SERVER'], '0'), ('TONE', ['ENABLE'], '0')]
    for dpath, names, mode in allg:
        d = dirs[index_of[dpath]]
        idx = []
        for nm in names:
            cands = [j for j, k in enumerate(d['kids']) if k['name'] == nm and (mode == '0' or 'P' not in k['marks'])]
            assert len(cands) == 1, (dpath, nm, cands)
            idx.append(cands[0])
        grows.append('    BT_GROUP(%d, %d, %d, %s), // %s: %s' % (index_of[dpath], len(members), len(idx), mode, dpath, ', '.join(names)))
        members.extend(idx)
    out.append('// Option groups: directory, first member in s_btGroupMembers, member count, mode (BT_G: grouped')
    out.append('// mode only, 0: both modes). Members are child positions within the directory, master first.')
    out.append('static const BuiltinGroup s_btGroups[] = {')
    out.extend(grows)
    out.append('};')
    out.append('static const int16_t s_btGroupMembers[] = {')
    for i in range(0, len(members), 16):
        out.append('    ' + ', '.join(str(x) for x in members[i:i + 16]) + ',')
    out.append('};')
    return '\n'.join(out)


# ---- check: read the rows back from the C++ file and render the listing ----

ARG_RE = re.compile(r'"(?:[^"\\]|\\.)*"|[^,]+')


def cargs(text):
    return [a.strip() for a in ARG_RE.findall(text)]


def unq(s):
    assert s[0] == '"' and s[-1] == '"', s
    return s[1:-1].replace('\\"', '"').replace('\\\\', '\\')


def render_marks(mk):
    if mk == '0':
        return ''
    ms = [m.strip() for m in mk.split('|')]
    inv = {v: k for k, v in MARK_BITS.items()}
    return '{' + ','.join(inv[m] for m in ms) + '}'


def check(listing, groups_lines, cpp):
    src = open(cpp).read()
    dir_rows = re.findall(r'^\s*BT_DIR\((.*)\),$', src, re.M)
    child_rows = re.findall(r'^\s*(BT_[A-Z_]+)\((.*)\),$', src, re.M)
    child_rows = [(m, a) for m, a in child_rows if m not in ('BT_DIR', 'BT_GROUP')]
    dirs = [cargs(a) for a in dir_rows]
    names = [unq(d[0]) for d in dirs]
    rendered = []
    for d in dirs:
        path, msg, first, count = unq(d[0]), d[1], int(d[2]), int(d[3])
        kids = []
        for macro, a in child_rows[first:first + count]:
            x = cargs(a)
            n = unq(x[0])
            if macro == 'BT_SUBDIR':
                sub = names[int(x[1])]
                assert sub == ((path + ' ') if path != '/' else '') + n, (sub, path, n)
                kids.append('%s/%s' % (n, render_marks(x[2])))
            elif macro == 'BT_KEY':
                paren = []
                if x[2] != '-1':
                    paren.append('m ' + x[2])
                if x[3] == '1':
                    paren.append('lines')
                kids.append('%s = `%s`%s%s' % (n, x[1][4:], ' (%s)' % ', '.join(paren) if paren else '', render_marks(x[4])))
            else:
                slot = '`cli_opt_line_info`' if x[1] == 'BT_SLOT_LINE_INFO' else 'slot ' + x[1]
                if macro == 'BT_STR':
                    dflt = 'empty' if x[4] == '""' else x[4]
                    shape = '%s STR, size %s, count %s, default %s' % (slot, x[2], x[3], dflt)
                    msg_, mk = x[5], x[6]
                elif macro == 'BT_INT':
                    shape = '%s INT, count %s, default %s' % (slot, x[2], x[3])
                    if x[4] == '1':
                        shape += ', range %s..%s' % (x[5], x[6])
                    msg_, mk = x[7], x[8]
                elif macro == 'BT_BOOL':
                    shape = '%s BOOL, count %s, default %s' % (slot, x[2], x[3])
                    msg_, mk = x[4], x[5]
                elif macro == 'BT_BOOL_KEYDEF':
                    shape = '%s BOOL, count %s, default = the default of `%s`' % (slot, x[2], x[3][4:])
                    msg_, mk = x[4], x[5]
                elif macro == 'BT_TABLE':
                    shape = '%s table, rows %s, %s field%s' % (slot, x[2], x[3], '' if x[3] == '1' else 's')
                    msg_, mk = x[4], x[5]
                elif macro == 'BT_TABLE_KEYROWS':
                    shape = '%s table, rows count of `%s`, %s field%s' % (slot, x[2][4:], x[3], '' if x[3] == '1' else 's')
                    msg_, mk = x[4], x[5]
                else:
                    raise ValueError(macro)
                kids.append('%s [%s] (m %s)%s' % (n, shape, msg_, render_marks(mk)))
        # a directory's own marks are those of the child entry that makes it
        own = ''
        for pd in dirs:
            pp = unq(pd[0])
            for macro, a in child_rows[int(pd[2]):int(pd[2]) + int(pd[3])]:
                if macro == 'BT_SUBDIR' and names[int(cargs(a)[1])] == path:
                    own = render_marks(cargs(a)[2])
        head = '- the root "/"' if path == '/' else '- ' + path
        rendered.append('%s (m %s)%s: %s' % (head, msg, own, ', '.join(kids)))
    orig = [l.rstrip('\n') for l in open(listing)]
    bad = 0
    for i, (a, b) in enumerate(zip(orig, rendered)):
        if a != b:
            bad += 1
            print('line %d differs:\n  listing: %s\n  table:   %s' % (i + 1, a, b))
    if len(orig) != len(rendered):
        bad += 1
        print('line count differs: %d vs %d' % (len(orig), len(rendered)))
    # groups
    grp = re.findall(r'^\s*BT_GROUP\((.*)\), // .*$', src, re.M)
    mem_text = re.search(r's_btGroupMembers\[\] = \{(.*?)\};', src, re.S).group(1)
    mem = [int(v) for v in re.findall(r'-?\d+', mem_text)]
    want = parse_groups([l.rstrip('\n') for l in open(groups_lines)])
    got = []
    for g in grp:
        x = cargs(g)
        d = dirs[int(x[0])]
        first = int(d[2])
        nm = [unq(cargs(child_rows[first + mem[int(x[1]) + j]][1])[0]) for j in range(int(x[2]))]
        got.append((unq(d[0]), nm, x[3]))
    want_all = [(d, n, 'BT_G') for d, n in want] + [('TIME', ['SERVER'], '0'), ('TONE', ['ENABLE'], '0')]
    if got != want_all:
        bad += 1
        print('groups differ:\n', got, '\n', want_all)
    print('%d listing lines, %d groups checked, %d differences' % (len(orig), len(got), bad))
    return bad == 0


BEGIN = '// ---- Generated from the gateway\'s option listing by tools/gen_cli_tree.py; do not edit by hand. ----\n'
END = '// ---- End of the generated rows. ----\n'


if __name__ == '__main__':
    import os
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    listing = os.path.join(root, 'tools', 'cli_tree_listing.txt')
    groups = os.path.join(root, 'tools', 'cli_tree_groups.txt')
    cpp = os.path.join(root, 'config', 'cli_builtin_tree.cpp')
    if len(sys.argv) > 1 and sys.argv[1] == '--check':
        sys.exit(0 if check(listing, groups, cpp) else 1)
    lst = [l.rstrip('\n') for l in open(listing)]
    grp = [l.rstrip('\n') for l in open(groups)]
    block = generate(parse_listing(lst), parse_groups(grp)) + '\n'
    src = open(cpp).read()
    a = src.index(BEGIN) + len(BEGIN)
    b = src.index(END)
    open(cpp, 'w').write(src[:a] + block + src[b:])
