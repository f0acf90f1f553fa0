bash gen.sh off
