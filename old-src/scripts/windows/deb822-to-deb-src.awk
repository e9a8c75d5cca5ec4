# Turns the deb entries of a deb822 apt sources file into one-line deb-src
# entries (one per archive and suite), keeping the Signed-By key.
function flush_stanza(   i, j, n_uris, n_suites, uri_list, suite_list, options) {
    if (types ~ /(^|[ \t])deb([ \t]|$)/ && enabled != "no" && uris != "" && suites != "") {
        options = signed_by != "" ? "[signed-by=" signed_by "] " : ""
        n_uris = split(uris, uri_list, /[ \t]+/)
        n_suites = split(suites, suite_list, /[ \t]+/)
        for (i = 1; i <= n_uris; i++)
            for (j = 1; j <= n_suites; j++)
                if (uri_list[i] != "" && suite_list[j] != "")
                    print "deb-src " options uri_list[i] " " suite_list[j] " " components
    }
    types = uris = suites = components = signed_by = enabled = ""
}
function value_of(line) {
    sub(/^[^:]*:[ \t]*/, "", line)
    sub(/[ \t]+$/, "", line)
    return line
}
/^#/ { next }
/^[ \t]*$/ { flush_stanza(); next }
tolower($1) == "types:" { types = value_of($0); next }
tolower($1) == "uris:" { uris = value_of($0); next }
tolower($1) == "suites:" { suites = value_of($0); next }
tolower($1) == "components:" { components = value_of($0); next }
tolower($1) == "signed-by:" { signed_by = value_of($0); next }
tolower($1) == "enabled:" { enabled = tolower(value_of($0)); next }
END { flush_stanza() }
