# pv2.py : a Palm file whose numbers carry decimal commas and thousands separators -> pv/comma.xml
H='<?xml version="1.0"?>\n<UDDF>\n'
eq='<equipment id="t1"><general><name>T</name></general><tank type="steel"><volume>11,1</volume></tank></equipment><equipment id="s1"><general><name>S</name></general><suit index="5"><weight_used>4,5</weight_used></suit></equipment>'
d='<dive id="d1"><date><day>1</day><month>2</month><year>2024</year></date><time><hour>10</hour><minute>0</minute></time><condition><visibility>1,5</visibility><air_temp>293,5</air_temp></condition><equipment_used><suit_ref ref="s1"/><tank_used><tank_ref ref="t1"/><pressure_start>20.000.000</pressure_start><pressure_end>5,000,000</pressure_end></tank_used></equipment_used><dive_number>1</dive_number><dive_duration>1,800</dive_duration><max_depth>18,5</max_depth></dive>'
open('pv/comma.xml','w').write(H+eq+d+'</UDDF>\n')
