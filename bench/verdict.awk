# The verdict on one figure: met when VALUE is within LIMIT, and whether
# the interval LOW-HIGH straddles the limit. Every comparison in
# parentheses: a bare > in a print's arguments is a redirection to awk.
# Usage: awk -v v=VALUE -v l=LOW -v h=HIGH -v t=LIMIT -f verdict.awk
BEGIN {
    printf "%s%s\n", ((v + 0) <= (t + 0)) ? "met" : "MISSED", \
        ((l + 0) <= (t + 0) && (h + 0) > (t + 0)) ? ", within the noise" : ""
}
