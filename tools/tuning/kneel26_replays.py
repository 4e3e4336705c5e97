#!/usr/bin/env python3
"""Replays of the motion from the knees in vorntrial logs (--logs; kneel26_pairs.sh keeps them): each front
round that began as a try again with the knees tucked (-100 or further: a try ended early, about 1.8 s
in) or at the motion's end pose (-36 to -45: a try played out), with the up axis then and what followed.

    tools/tuning/kneel26_replays.py SETDIR...   # folders holding the runs' folders (getup-front-1, ...)
"""
import glob
import re
import sys

R=re.compile(r'game ([\d.]+) s (front|back|side) round (\d+).*?front start (\w+), knees (-?\d+) deg.*? up (-?[\d.]+), gyro (\d+)')
U=re.compile(r'game ([\d.]+) s up after')
for top in sys.argv[1:]:
  res=[]
  for f in glob.glob(top+'/*/*-1.err'):
    ev=[]
    for line in open(f,errors='replace'):
      if '(GetUp)' not in line: continue
      m=R.search(line)
      if m: ev.append(('r',float(m.group(1)),m.group(2),m.group(4),int(m.group(5)),float(m.group(6))))
      else:
        u=U.search(line)
        if u: ev.append(('u',float(u.group(1))))
    for i,e in enumerate(ev):
      if e[0]=='r' and e[2]=='front' and e[3]=='again' and e[4]<=-100:
        nxt=ev[i+1] if i+1<len(ev) else None
        out='none' if nxt is None else ('up %.2f'%(nxt[1]-e[1]) if nxt[0]=='u' else '%s round after %.2f'%(nxt[2],nxt[1]-e[1]))
        res.append('cut up%+.2f -> %s'%(e[5],out))
      if e[0]=='r' and e[2]=='front' and e[3]=='again' and -45<=e[4]<=-36:
        nxt=ev[i+1] if i+1<len(ev) else None
        out='none' if nxt is None else ('up %.2f'%(nxt[1]-e[1]) if nxt[0]=='u' else '%s round after %.2f'%(nxt[2],nxt[1]-e[1]))
        res.append('full up%+.2f -> %s'%(e[5],out))
  print(top); [print('  ',r) for r in sorted(res)]
