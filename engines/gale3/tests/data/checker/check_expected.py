# Recomputes the expected files of the observed-sample and decomposition
# fixtures from their written rules, independently of the engine, and
# compares them with the files under ../observed/expected and ../odm/expected.
# Run: python3 check_expected.py   (prints one line per file, exit 1 on a difference)
import os, sys
from odm_rules import makefile_x1x2, eigenv
from marginal_rules import mpdf

here = os.path.dirname(os.path.abspath(__file__))
data = os.path.dirname(here)
bad = 0

def compare(folder, produced):
    global bad
    for rel, text in produced.items():
        path = os.path.join(data, folder, 'expected', rel)
        if not os.path.exists(path):
            continue
        same = open(path, encoding='utf-8', newline='').read() == text
        print(('same ' if same else 'DIFF ') + folder + '/' + rel)
        bad |= not same

observed = makefile_x1x2(open(os.path.join(data, 'observed/y2out101')).read(), '101', 1968, 1970)
compare('observed', observed)
samples = makefile_x1x2(open(os.path.join(data, 'odm/y2out101')).read(), '101', 1961, 2007)
decomposition, _ = eigenv(samples['step5/correl101.txt'], '101')
marginal, _ = mpdf(decomposition['Z-Ck/101-keep.txt'], '101')
compare('odm', {**samples, **decomposition, **marginal})
sys.exit(1 if bad else 0)
