"""The parse helper and the full database text shared by the DBC statement
tests."""

import functools
import textwrap

import canbus_native as cn
from tracing import trace_lines

DefKind = cn.AttributeDefinition.ObjectType
ValKind = cn.AttributeValue.ObjectType
NONE_DEF = DefKind.__members__["None"]
NONE_VAL = ValKind.__members__["None"]


def parse(text):
    p = cn.DbcParser("", text)
    f = p.parse()
    return f, [(d.line, d.column, d.message) for d in p.get_diagnostics()]


DATABASE = textwrap.dedent('''\
    VERSION "1.2"

    NS_ :
        NS_DESC_
        CM_
        BA_DEF_
        BA_
        VAL_
        BA_DEF_DEF_
        SIG_GROUP_
        SIG_VALTYPE_
        BO_TX_BU_
        BA_DEF_REL_
        BA_REL_
        BA_DEF_DEF_REL_
        SG_MUL_VAL_

    BS_:

    BU_: Gateway Engine Dash

    VAL_TABLE_ GearTable 0 "Park" 1 "Reverse" 2 "Neutral" 3 "Drive" ;

    BO_ 100 EngineData: 8 Engine
     SG_ EngineSpeed : 0|16@1+ (0.125,0) [0|8031.875] "rpm" Gateway,Dash
     SG_ CoolantTemp : 16|8@1- (1,-40) [-40|215] "degC" Dash

    BO_ 2147484672 MuxFrame: 8 Gateway
     SG_ Selector M : 0|8@1+ (1,0) [0|255] "" Engine
     SG_ PageA m0 : 8|16@0+ (0.5,0) [0|100] "%" Engine
     SG_ PageB m1 : 8|16@0+ (1e-3,0) [0|65.535] "V" Engine

    BO_TX_BU_ 100 : Engine,Gateway;

    CM_ "Powertrain network";
    CM_ BU_ Engine "Engine control unit";
    CM_ BO_ 100 "Engine status";
    CM_ SG_ 100 EngineSpeed "Crank speed";
    CM_ EV_ EnvLevel "Test level";

    BA_DEF_ BO_ "GenMsgCycleTime" INT 0 10000;
    BA_DEF_ SG_ "GenSigStartValue" FLOAT -3.4E+038 3.4E+038;
    BA_DEF_ BU_ "NodeLayer" HEX 0 255;
    BA_DEF_ "BusType" STRING ;
    BA_DEF_ EV_ "EnvMode" ENUM "Off","On";
    BA_DEF_REL_ BU_SG_REL_ "GenSigTimeout" INT 0 65535;
    BA_DEF_DEF_ "GenMsgCycleTime" 100;
    BA_DEF_DEF_ "GenSigStartValue" 0.0;
    BA_DEF_DEF_ "BusType" "CAN";
    BA_DEF_DEF_ "EnvMode" "Off";
    BA_DEF_DEF_REL_ "GenSigTimeout" 500;

    BA_ "BusType" "CAN FD";
    BA_ "NodeLayer" BU_ Engine 3;
    BA_ "GenMsgCycleTime" BO_ 100 20;
    BA_ "GenSigStartValue" SG_ 100 CoolantTemp -40.5;
    BA_ "EnvMode" EV_ EnvLevel "On";
    BA_REL_ "GenSigTimeout" BU_SG_REL_ Dash SG_ 100 EngineSpeed 250;

    VAL_ 2147484672 Selector 0 "Page A" 1 "Page B" ;
    VAL_ EnvLevel 0 "Low" 1.5 "High" ;

    EV_ EnvLevel: 0 [0|100] "%" 5 12 DUMMY_NODE_VECTOR8000 Gateway,Dash;

    SIG_VALTYPE_ 100 CoolantTemp : 1;

    SIG_GROUP_ 2147484672 Pages 1 : PageA PageB;

    SG_MUL_VAL_ 2147484672 PageA Selector 0-0;
''')


@functools.cache
def database():
    """The full database, parsed once."""
    f, d = parse(DATABASE)
    assert d == []
    return f


def trace_of(text):
    return trace_lines("canbus_native", "DbcParser", text)
