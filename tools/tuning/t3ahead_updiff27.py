#!/usr/bin/env python3
"""On the pair rigs: when the measured robot (1) is last up against the other (2), each from its first
round. Usage: t3ahead_updiff27.py SWEEPSET... (folders holding runs/, as t3ahead_sweep27.py writes)."""
import re,sys,glob
R=re.compile(r'\(GetUp\) ([\d.]+) s game')
U=re.compile(r'\(GetUp\) ([\d.]+) s game [\d.]+ s up after \d+ rounds in [\d.]+ s, ([\d.]+) s down')
def last_up(f):
    first=None; up=None
    for l in open(f,errors='replace'):
        m=R.search(l)
        if m and first is None: first=float(m.group(1))
        u=U.search(l)
        if u: up=float(u.group(1))
    return (up-first) if up and first else None
rows=[]
for d in sys.argv[1:]:
    for run in glob.glob(d+'/runs/*'):
        a=glob.glob(run+'/*-1.err'); b=glob.glob(run+'/*-2.err')
        if a and b:
            x,y=last_up(a[0]),last_up(b[0])
            if x and y: rows.append((x,y))
import statistics
diff=[x-y for x,y in rows]
print(len(rows),'runs; measured minus other (last up, from each first round):', 'min %.2f median %.2f max %.2f'%(min(diff),statistics.median(diff),max(diff)))
print('measured before the other:',sum(d<0 for d in diff), '; other up within 4 s:', sum(y<=4 for x,y in rows), '; measured last up within 4.2 s:', sum(x<=4.2 for x,y in rows))
print('other last up: min %.2f median %.2f'%(min(y for x,y in rows), statistics.median([y for x,y in rows])))
