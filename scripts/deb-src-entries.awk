# SPDX-License-Identifier: GPL-3.0-or-later
# Prints deb-src entries (deb822) for the apt entries of this machine that serve its own release
# (awk -v codename=bookworm), from .sources stanzas and from one-line "deb [options] URI SUITE
# COMPONENT..." lines, so that apt-get source finds the same mirrors as apt-get install.
function ours(suite) { return suite == codename || index(suite, codename "-") == 1 }
FNR == 1 { flush() }
FILENAME ~ /\.sources$/ {
    # deb822: one stanza per paragraph.
    if ($0 ~ /^[ \t]*$/) { flush(); next }
    if ($0 ~ /^#/) next
    stanza[++lines] = $0
    next
}
$1 == "deb" {
    options = ""
    rest = $0
    sub(/^deb[ \t]+/, "", rest)
    if (rest ~ /^\[/) {
        options = substr(rest, 2, index(rest, "]") - 2)
        rest = substr(rest, index(rest, "]") + 1)
    }
    n = split(rest, word, /[ \t]+/)
    first = (word[1] == "") ? 2 : 1
    if (!ours(word[first + 1])) next
    out = "Types: deb-src\nURIs: " word[first] "\nSuites: " word[first + 1] "\nComponents:"
    for (i = first + 2; i <= n; i++) out = out " " word[i]
    m = split(options, option, /[ \t]+/)
    for (i = 1; i <= m; i++)
        if (option[i] ~ /^signed-by=/) out = out "\nSigned-By: " substr(option[i], 11)
    print out "\n"
}
function flush(   i, types, suites, enabled, out) {
    types = ""; suites = ""; enabled = 1; out = ""
    for (i = 1; i <= lines; i++) {
        if (stanza[i] ~ /^Types:/) types = stanza[i]
        else if (stanza[i] ~ /^Suites:/) suites = stanza[i]
        else if (stanza[i] ~ /^Enabled:[ \t]*no/) enabled = 0
    }
    if (enabled && types ~ /[ \t]deb([ \t]|$)/ && matches(suites)) {
        out = "Types: deb-src"
        for (i = 1; i <= lines; i++) if (stanza[i] !~ /^Types:/) out = out "\n" stanza[i]
        print out "\n"
    }
    lines = 0
}
function matches(suites,   n, word, i) {
    n = split(suites, word, /[ \t]+/)
    for (i = 2; i <= n; i++) if (ours(word[i])) return 1
    return 0
}
END { flush() }
