#!/usr/bin/env python3
"""Per kneel round, the up axis and turn rate 1.5-2.5 s into the motion from the knees, and where an early
end (from T s in, up below U, turning slower than R deg/s; env T, U, R) would first act. Reads lines
"KTRACE t <time> into <s> replay <0|1> up <u> fwd <f> rate <deg/s> knees <deg> posture <n>" that a
temporary print in StandUpFront::achieveGoal wrote each cycle of a kneel round (not in the tree).

    T=1.8 U=0.3 R=30 tools/tuning/kneel26_trace.py LOGDIR...
"""
import glob,os,re,sys
K=re.compile(r'KTRACE t ([\d.]+) into ([-\d.e]+) replay (\d) up ([-\d.e]+) fwd ([-\d.e]+) rate ([-\d.e]+) knees ([-\d.e]+) posture (\d)')
for top in sys.argv[1:]:
  for f in sorted(glob.glob(top+'/**/*-1.err',recursive=True)):
    rounds=[];cur=None;prev=None
    for line in open(f,errors='replace'):
      m=K.search(line)
      if m:
        t,into,rep,up,fwd,rate,kn,pos=m.groups(); into=float(into)
        if cur is None or into<prev-0.1 or rep!=cur['rep']:
          cur={'rep':rep,'rows':[],'up':None};rounds.append(cur)
        prev=into
        cur['rows'].append((into,float(up),float(rate),int(pos)))
        if int(pos)==0 and cur['up'] is None: cur['up']=into
    for r in rounds:
      s=' '.join('%.2f:%+.2f/%3.0f'%(i,u,ra) for i,u,ra,p in r['rows'] if 1.5<=i<=2.5 and abs((i*100)%10)<2.5)
      fire=None
      for i,u,ra,p in r['rows']:
        if i>=float(os.environ.get('T','1.8')) and u<float(os.environ.get('U','0.3')) and ra<float(os.environ.get('R','30')):
          fire=i;break
      print(os.path.relpath(f,top).split('/')[0][-14:], 'rep',r['rep'],'up@',r['up'],'fire@',fire,'|',s)
