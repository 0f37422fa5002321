<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ReplyErrors</name>
    <message numerus="yes">
        <source>The request timed out: the service sent nothing for %n second(s).</source>
        <translation>
            <numerusform>The request timed out: the service sent nothing for a second.</numerusform>
            <numerusform>The request timed out: the service sent nothing for %n seconds.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ServiceErrorText</name>
    <message numerus="yes">
        <source>Try again in %n second(s).</source>
        <translation>
            <numerusform>Try again in %n second.</numerusform>
            <numerusform>Try again in %n seconds.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Try again in %n minute(s).</source>
        <translation>
            <numerusform>Try again in %n minute.</numerusform>
            <numerusform>Try again in %n minutes.</numerusform>
        </translation>
    </message>
</context>
</TS>
