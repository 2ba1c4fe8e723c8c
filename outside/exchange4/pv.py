# pv.py : Palm files of unusual writer shapes (namespaces, attribute layout, entities, dates, number shapes, encodings) into pv/*.xml
import sys,os
H='<?xml version="1.0" encoding="utf-8"?>\n'
def dive(i,extra='',rem='r',date='<date><day>1</day><month>2</month><year>2024</year></date>',time='<time><hour>10</hour><minute>%02d</minute></time>'):
    t=time%i if '%' in time else time
    return '<dive id="d%d">%s%s<dive_number>%d</dive_number><dive_duration>1800</dive_duration><max_depth>12.5</max_depth>%s<note><text>%s</text></note></dive>\n'%(i,date,t,i,extra,rem)
site='<dive_site id="s1"><name>Reef</name><geography><location>Bay</location></geography></dive_site>\n'
bud='<diver id="b1"><personal><first_name>Bob</first_name><nick_name>Bobby</nick_name></personal></diver>\n'
V={}
V['bom']='\ufeff'+H+'<UDDF>'+dive(1)+'</UDDF>'
V['ns_root']=H+'<UDDF xmlns="http://www.streit.cc/uddf" version="2.2.0">'+dive(1)+'</UDDF>'
V['ns_prefix']=H+'<u:UDDF xmlns:u="x"><u:dive id="d1"><u:date><u:day>1</u:day><u:month>2</u:month><u:year>2024</u:year></u:date><u:dive_number>1</u:dive_number><u:max_depth>3</u:max_depth></u:dive></u:UDDF>'
V['lower_root']=H+'<uddf>'+dive(1)+'</uddf>'
V['squote']=H+'<UDDF>'+bud+site+dive(1,"<buddy_ref ref='b1'/><dive_site_ref ref='s1'/>")+'</UDDF>'
V['nl_attr']=H+'<UDDF>'+bud+site+'<dive\n id="d1"><date><day>1</day><month>2</month><year>2024</year></date><dive_number>1</dive_number><dive_duration>60</dive_duration><max_depth>3</max_depth></dive>\n'+dive(2,'<buddy_ref\n ref="b1"/><dive_site_ref\tref="s1"/>')+'</UDDF>'
V['tab_attr']=H+'<UDDF>'+'<dive\tid="d1"><date><day>1</day><month>2</month><year>2024</year></date><dive_number>1</dive_number><dive_duration>60</dive_duration><max_depth>3</max_depth></dive>'+'</UDDF>'
V['order']=H+'<UDDF>'+dive(1,'<buddy_ref ref="b1"/><dive_site_ref ref="s1"/>')+bud+site+'</UDDF>'
V['cdata']=H+'<UDDF>'+dive(1,rem='<![CDATA[a <b> & c]]>')+'</UDDF>'
V['entities']=H+'<UDDF>'+dive(1,rem='a &lt;b&gt; &#8217; &#x20AC; &quot;q&quot; &apos;')+'</UDDF>'
V['nodate']=H+'<UDDF>'+dive(1,date='')+'</UDDF>'
V['notime']=H+'<UDDF>'+dive(1,time='')+'</UDDF>'
V['noyear']=H+'<UDDF>'+dive(1,date='<date><day>1</day><month>2</month></date>')+'</UDDF>'
V['feb29']=H+'<UDDF>'+dive(1,date='<date><day>29</day><month>2</month><year>2023</year></date>')+'</UDDF>'
V['month13']=H+'<UDDF>'+dive(1,date='<date><day>1</day><month>13</month><year>2023</year></date>')+'</UDDF>'
V['hour25']=H+'<UDDF>'+dive(1,time='<time><hour>25</hour><minute>70</minute></time>')+'</UDDF>'
V['dup_key']=H+'<UDDF>'+dive(1,rem='first')+dive(1,rem='second').replace('<max_depth>12.5','<max_depth>30')+'</UDDF>'
V['extra']=H+'<UDDF><generator><name>X</name><dive>not a dive</dive></generator>'+dive(1,'<samples><waypoint><depth>3</depth><divetime>0</divetime></waypoint></samples><informationafterdive><greatestdepth>40</greatestdepth></informationafterdive>')+'</UDDF>'
V['comment_in']=H+'<UDDF><!-- <dive id="x"> -->'+dive(1)+'</UDDF>'
V['depth_comma']=H+'<UDDF>'+dive(1).replace('12.5','12,5')+'</UDDF>'
V['depth_unit']=H+'<UDDF>'+dive(1).replace('12.5','12.5 m')+'</UDDF>'
V['depth_neg']=H+'<UDDF>'+dive(1).replace('12.5','-12.5')+'</UDDF>'
V['depth_exp']=H+'<UDDF>'+dive(1).replace('12.5','1.25e1')+'</UDDF>'
V['depth_big']=H+'<UDDF>'+dive(1).replace('12.5','1e40')+'</UDDF>'
V['dur_big']=H+'<UDDF>'+dive(1).replace('1800','99999999999')+'</UDDF>'
V['dur_frac']=H+'<UDDF>'+dive(1).replace('1800','1800.7')+'</UDDF>'
V['num_big']=H+'<UDDF>'+dive(1).replace('<dive_number>1<','<dive_number>99999999999<')+'</UDDF>'
V['crlf']=(H+'<UDDF>\r\n'+dive(1,rem='line1\r\nline2')+'</UDDF>').replace('\n','\r\n')
V['latin1']=(H.replace('utf-8','iso-8859-1')+'<UDDF>'+dive(1,rem='caf\xe9 \xe5')+'</UDDF>')
V['longrem']=H+'<UDDF>'+dive(1,rem='x'*70000)+'</UDDF>'
V['twobyte']=H+'<UDDF>'+dive(1,rem='日本語 œ – €')+'</UDDF>'
V['emptyval']=H+'<UDDF>'+dive(1).replace('<max_depth>12.5</max_depth>','<max_depth></max_depth>')+'</UDDF>'
V['temp_c']=H+'<UDDF>'+dive(1,'<condition><water_temp>20</water_temp><air_temp>-5</air_temp></condition>')+'</UDDF>'
V['tanks4']=H+'<UDDF>'+dive(1,'<equipment_used>'+''.join('<tank_used><pressure_start>%d</pressure_start><pressure_end>5000000</pressure_end><gas_ref ref="oxygen"/></tank_used>'%(20000000-i*1000000) for i in range(5))+'</equipment_used>')+'</UDDF>'
enc={'latin1':'latin-1'}
for k,v in V.items(): open('pv/%s.xml'%k,'wb').write(v.encode(enc.get(k,'utf-8')))
