# imgrec.py : what mkimg2.py, mkodd.py and mkff.py share: a memory image's records and each model's block size
import struct
BLOCK={16:92,17:152,18:108,19:116,20:100,24:132,28:132}   # pre-dive block bytes per model
def records(path):
    """the records (bytearrays) of an image: 4-byte length, then marker 0x5A5AA5A5, record length, ..."""
    src=open(path,'rb').read(); recs=[]; p=4
    while p+8<=len(src):
        mk,L=struct.unpack_from('<II',src,p)
        if mk!=0x5A5AA5A5: break
        recs.append(bytearray(src[p:p+L])); p+=L
    return recs
def write(path,recs):
    out=b''.join(bytes(r) for r in recs)
    open(path,'wb').write(struct.pack('<I',len(out)+4)+out)
