VERSION 5.00
Object = "{00000000-0000-0000-0000-0000000000AA}#1.0#0"; "GRID.OCX"
Begin VB.Form frmInvoice
   Caption         =   "Invoice"
   ClientHeight    =   4200
   ClientLeft      =   60
   ClientTop       =   345
   ClientWidth     =   6000
   BeginProperty Font
      Name            =   "Arial"
      Size            =   9
      Charset         =   0
      Weight          =   400
      Underline       =   0   'False
      Italic          =   0   'False
      Strikethrough   =   0   'False
   EndProperty
   ScaleHeight     =   4200
   ScaleWidth      =   6000
   Begin VB.Label lblTitle
      Caption         =   "Invoice 2024-117"
      Height          =   375
      Left            =   240
      TabIndex        =   0
      Top             =   120
      Width           =   3000
   End
   Begin VB.TextBox txtNotes
      Height          =   855
      Left            =   240
      MultiLine       =   -1  'True
      ScrollBars      =   2  'Vertical
      TabIndex        =   1
      Top             =   600
      Width           =   3000
   End
   Begin GridLib.MSFlexGrid grdLines
      Height          =   2175
      Left            =   240
      TabIndex        =   2
      Top             =   1680
      Width           =   5415
      _ExtentX        =   9551
      _ExtentY        =   3836
      _Version        =   393216
      Cols            =   3
      FixedCols       =   0
   End
End
Attribute VB_Name = "frmInvoice"
Attribute VB_GlobalNameSpace = False
Option Explicit
