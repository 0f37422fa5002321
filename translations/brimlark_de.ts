<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>BlockStackView</name>
    <message>
        <source>blocks</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ListBlockView</name>
    <message>
        <source>items</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OmissionNote</name>
    <message>
        <source>Only the first %1 of %2 %3 are shown.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StyledTextLabel</name>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TableGridView</name>
    <message>
        <source>columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rows</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
