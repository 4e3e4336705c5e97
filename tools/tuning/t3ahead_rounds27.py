#!/usr/bin/env python3
"""Each run's get-up rounds in one line, from a vorntrial --logs folder: start (s from the first round),
kind (b/f/s), how it started, knees, up axis, turn rate (deg/s), and the lowest forward axis it reached
(@ s into it); UP: the trace's "up after" line that closed the round. Usage: t3ahead_rounds27.py LOGS/runs [PLAYER...] (default 1)."""
import re,sys,glob,os
R=re.compile(r'\(GetUp\) ([\d.]+) s game [\d.]+ s (\w+) round \d+, .*front start (\S+), knees (\S+) deg, axes up: right (\S+) forward (\S+) up (\S+), gyro (\S+) deg/s.*lowest forward axis (\S+) at (\S+) s')
U=re.compile(r'\(GetUp\) ([\d.]+) s game [\d.]+ s up after .*lowest forward axis (\S+) at (\S+) s')
for d in sorted(glob.glob(sys.argv[1]+'/*'), key=lambda p:int(p.rsplit('-',1)[1]) if p.rsplit('-',1)[1].isdigit() else 0):
  for who in (sys.argv[2:] or ['1']):
    f=glob.glob(d+'/*-%s.err'%who)
    if not f: continue
    out=[];t0=None;prev=None
    for l in open(f[0],errors='replace'):
      m=R.search(l)
      if m:
        t=float(m.group(1)); t0=t0 or t
        if prev: prev[-1]='%s@%s'%(m.group(9),m.group(10))
        prev=['%.2f'%(t-t0),m.group(2)[0],m.group(3)[:4],'k'+m.group(4),'u'+m.group(7),'g'+m.group(8),'?']
        out.append(prev)
        continue
      m=U.search(l)
      if m and prev:
        prev[-1]='%s@%s'%(m.group(2),m.group(3)); prev=None; out.append(['%.2f'%(float(m.group(1))-t0),'UP'])
    print(os.path.basename(d),who,' | '.join(' '.join(x) for x in out))
