import socket,glob,sys
import os; p=glob.glob(os.environ.get('OUTSIDE', '/tmp/fathomlog-outside') + '/tools/irda/*.LSAP-SEL01')[0]
s=socket.socket(socket.AF_UNIX,socket.SOCK_SEQPACKET); s.connect(p); s.settimeout(3)
for req in (b'\x14', b'\x10'):
    s.send(req)
    try: print(req, s.recv(100))
    except Exception as e: print(req,'no answer',e)
